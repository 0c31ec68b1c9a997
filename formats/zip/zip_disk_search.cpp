#include "zip/zip_disk_search.h"

#include "common/file_system.h"
#include "zip/zip_dir_item.h"
#include "zip/zip_wildcard.h"

#include <algorithm>
#include <vector>

namespace talvo::zip {
namespace {

bool HasWildcards(const std::string &text)
{
    return text.find_first_of("*?") != std::string::npos;
}

// A plain name is compared as the file system compares it, byte for byte;
// a pattern follows the archiver's mask rules.
bool NameMatches(const std::string &name, const std::string &pattern)
{
    return HasWildcards(pattern) ? MatchesMask(name, pattern) : name == pattern;
}

// Every entry found carries the folder or the archive bit, so an entry
// without any attribute bit never arises.
bool Takes(const TZipFoundEntry &entry, std::uint32_t mask)
{
    return (entry.attributes & mask) != 0;
}

// Names of the folder's entries in byte order, so archives come out the
// same from run to run; an unreadable folder has none.
std::vector<std::string> NamesIn(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::optional<TZipFoundEntry> DiskEntryOf(const std::filesystem::path &path)
{
    TEntryStatus info = EntryStatus(path);
    // A link counts as what it points to, except that folders behind links
    // are never entered (no cycles, nothing outside the tree).
    if (info.type == TEntryType::Link) {
        info = TargetStatus(path);
        if (info.type != TEntryType::File)
            return std::nullopt;
    }
    if (info.type != TEntryType::File && info.type != TEntryType::Folder)
        return std::nullopt;
    TZipFoundEntry entry;
    entry.fullName = path;
    entry.folder = info.type == TEntryType::Folder;
    entry.attributes = entry.folder ? kAttributeFolder : kAttributeArchive;
    if (WriteAccessOf(path) == TWriteAccess::Denied)
        entry.attributes |= kAttributeReadOnly;
    if (path.filename().string().starts_with("."))
        entry.attributes |= kAttributeHidden;
    entry.size = entry.folder ? 0 : info.size;
    entry.modified = info.modified;
    return entry;
}

void TZipDiskSearch::Run(const std::string &mask) const
{
    const bool relative = !mask.starts_with("/");
    const auto resolved = (relative ? workingFolder / mask : std::filesystem::path(mask)).lexically_normal();
    const bool wildcards = HasWildcards(mask);
    if (relative || wildcards) {
        const bool folderInMask = std::filesystem::path(mask).has_parent_path();
        SearchFolder(resolved.parent_path(), resolved.filename().string(), wildcards || !folderInMask);
        return;
    }
    const auto entry = DiskEntryOf(resolved);
    if (entry && Takes(*entry, searchAttr) && !excluded(entry->fullName))
        found(*entry);
}

void TZipDiskSearch::SearchFolder(const std::filesystem::path &folder, const std::string &pattern,
                                  bool carryIntoSubFolders) const
{
    const auto names = NamesIn(folder);
    std::vector<TZipFoundEntry> subFolders;
    for (const auto &name : names) {
        const auto entry = DiskEntryOf(folder / name);
        if (!entry)
            continue;
        if (entry->folder) {
            if (!excluded(entry->fullName))
                subFolders.push_back(*entry);
        } else if (NameMatches(name, pattern) && Takes(*entry, searchAttr & ~kAttributeFolder) &&
                   !excluded(entry->fullName)) {
            found(*entry);
        }
    }
    if (!(searchAttr & kAttributeFolder) && !recurse)
        return;
    for (const auto &subFolder : subFolders) {
        const bool named = NameMatches(subFolder.fullName.filename().string(), pattern);
        if ((searchAttr & kAttributeFolder) && named) {
            if (found(subFolder))
                SearchFolder(subFolder.fullName, pattern, carryIntoSubFolders);
        } else if (recurse && carryIntoSubFolders) {
            SearchFolder(subFolder.fullName, pattern, carryIntoSubFolders);
        }
    }
}

} // namespace talvo::zip
