/*
 * Turns an archive entry name into validated path components, then creates them as folders under a
 * root one level at a time. SafeEntryComponents has to come first, because CreateFoldersBelow
 * appends each component as it stands.
 */
#include "zip/zip_safe_path.h"

#include "common/file_system.h"

namespace talvo::zip {

std::optional<std::vector<std::string>> SafeEntryComponents(std::string_view name)
{
    // Only one separator is stripped, so "a//" becomes "a/" and is then refused for its empty last
    // part.
    if (!name.empty() && (name.back() == '/' || name.back() == '\\'))
        name.remove_suffix(1);
    if (name.empty() || name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of("/\\", start);
        const auto part =
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Examples: "/a" fails on its empty first part, "a//b" on its empty middle one; "a/b/"
        // gives ["a", "b"].
        if (part.empty() || part == "." || part == "..")
            return std::nullopt; // also refuses a leading separator and "\\server"
        components.emplace_back(part);
        if (end == std::string_view::npos)
            return components;
        start = end + 1;
    }
}

std::optional<std::filesystem::path> CreateFoldersBelow(const std::filesystem::path &root,
                                                        const std::vector<std::string> &components)
{
    std::filesystem::path folder = root;
    for (const auto &component : components) {
        folder /= component;
        const TEntryType found = EntryStatus(folder).type;
        if (found == TEntryType::Folder)
            continue;
        // Anything found other than Missing, such as a plain file, refuses, and so does a failed
        // MakeFolder.
        if (found != TEntryType::Missing || !MakeFolder(folder))
            return std::nullopt;
        // Made here, or by someone else meanwhile: a folder, never a link.
        if (EntryStatus(folder).type != TEntryType::Folder)
            return std::nullopt;
    }
    // With no components this is root itself.
    return folder;
}

} // namespace talvo::zip
