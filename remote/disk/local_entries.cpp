/*
 * Classifies local entries without following links, lists a folder's entries sorted by path, and
 * counts the non-folder entries below a folder by recursing through those sorted listings.
 */
#include "disk/local_entries.h"

#include <algorithm>

namespace talvo {

TLocalKind LocalKindOf(const std::filesystem::path &path)
{
    std::error_code error;
    // symlink_status describes a link itself, so a link to a file or a folder is neither regular
    // nor a directory here and falls through to Other.
    const auto status = std::filesystem::symlink_status(path, error);
    if (error)
        return TLocalKind::Other;
    if (std::filesystem::is_regular_file(status))
        return TLocalKind::File;
    if (std::filesystem::is_directory(status))
        return TLocalKind::Folder;
    return TLocalKind::Other;
}

std::vector<TLocalEntry> ListLocalFolder(const std::filesystem::path &folder)
{
    std::vector<TLocalEntry> entries;
    std::error_code error;
    // An error while opening or advancing ends the loop quietly, keeping the entries read before
    // it.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back({it->path(), LocalKindOf(it->path())});
    std::sort(entries.begin(), entries.end(),
              [](const TLocalEntry &a, const TLocalEntry &b) { return a.path < b.path; });
    return entries;
}

std::int64_t CountFilesBelow(const std::filesystem::path &folder, const std::function<bool()> &stopping)
{
    std::int64_t count = 0;
    for (const TLocalEntry &entry : ListLocalFolder(folder)) {
        // The check comes before each entry at every depth, so a stop returns the partial count
        // gathered so far.
        if (stopping())
            break;
        // Every entry that is not a Folder adds one, Other kinds included.
        count += entry.kind == TLocalKind::Folder ? CountFilesBelow(entry.path, stopping) : 1;
    }
    return count;
}

} // namespace talvo
