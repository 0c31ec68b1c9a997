// FindFirst / FindNext: walking the directory for items matching a mask.
#include "zip/zip_archiver.h"

#include "zip/zip_text.h"
#include "zip/zip_wildcard.h"

#include <algorithm>

namespace talvo::zip {
namespace {

// An item carrying any of these bits is found only when searchAttr contains every such bit it has.
constexpr std::uint32_t kFilteredAttributes = 0x1E; // hidden, system, volume, folder
// Longer masks are cut to this length.
constexpr std::size_t kMaxSearchMask = 259;

// Folder items end in '/'. Stripping it lets a folder split into a parent part and a last
// component like a file.
std::string_view WithoutTrailingSlash(std::string_view name)
{
    if (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    return name;
}

// Keeps the trailing slash: "a/b/c.txt" gives "a/b/", and "c.txt" gives an empty view.
std::string_view FolderPart(std::string_view name)
{
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
}

// "a/b/c.txt" gives "c.txt", and a name with no slash is returned whole.
std::string_view LastComponent(std::string_view name)
{
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The mask in stored form: a drive prefix cut off, "\" turned into "/".
std::string StoredFormOfMask(std::string mask, TZipStorePathMode storePath)
{
    if (mask.size() >= 2 && mask[1] == ':' && storePath != TZipStorePathMode::spFullPathWithDrive)
        mask.erase(0, 2);
    std::replace(mask.begin(), mask.end(), '\\', '/');
    if (mask.size() > kMaxSearchMask)
        mask.resize(kMaxSearchMask);
    return mask;
}

void FillFromDirectory(const TDirItem &dirItem, TZipArchiveItem &item)
{
    const auto name = WithoutTrailingSlash(dirItem.name);
    item.FileName = std::string(LastComponent(name));
    item.FolderPath = std::string(FolderPart(name));
    item.CompressedSize = std::int64_t(dirItem.CompressedSize());
    item.UncompressedSize = std::int64_t(dirItem.UncompressedSize());
    // For example, 30 compressed bytes out of 100 give 70. Growth is clamped to 0, and empty items
    // report 100.
    item.SavedPercent =
        item.UncompressedSize > 0
            ? std::max(0.0, (1.0 - double(item.CompressedSize) / double(item.UncompressedSize)) * 100.0)
            : 100.0;
    item.Encrypted = dirItem.IsEncrypted();
    item.FileDate = dirItem.date;
    item.FileTime = dirItem.time;
    item.Crc32 = dirItem.crc32;
    item.Attributes = dirItem.externalAttributes;
    item.Comment = dirItem.comment;
}

} // namespace

// The search state lives in item itself. FindNext resumes at SearchIndex + 1, so item must come
// from the last successful FindFirst or FindNext.
bool TZipArchiver::FindFirst(const std::string &fileMask, TZipArchiveItem &item, std::uint32_t searchAttr,
                             const std::string &exclusionMask)
{
    CheckReady();
    item.SearchMask = StoredFormOfMask(fileMask, Options.StorePath);
    item.ExclusionMask = exclusionMask;
    item.SearchAttr = searchAttr;
    item.MaskHasWildcards = item.SearchMask.find_first_of("*?") != std::string::npos;
    item.SearchIndex = 0;
    return SearchFrom(0, item);
}

bool TZipArchiver::FindNext(TZipArchiveItem &item)
{
    CheckReady();
    return SearchFrom(std::size_t(item.SearchIndex) + 1, item);
}

bool TZipArchiver::SearchFrom(std::size_t index, TZipArchiveItem &item)
{
    const auto &items = directory_->Items();
    for (; index < items.Count(); ++index) {
        const TDirItem &dirItem = items.ItemAt(index);
        if (!Matches(dirItem, item))
            continue;
        item.SearchIndex = std::uint32_t(index);
        FillFromDirectory(dirItem, item);
        return true;
    }
    return false;
}

bool TZipArchiver::Matches(const TDirItem &dirItem, const TZipArchiveItem &search) const
{
    const auto name = WithoutTrailingSlash(dirItem.name);
    if (!Options.Recurse && LowerCaseUtf8(FolderPart(name)) != LowerCaseUtf8(FolderPart(search.SearchMask)))
        return false;
    const auto matches = [&](std::string_view mask) {
        return MatchesMask(name, mask) || MatchesMask(LastComponent(name), mask);
    };
    if (!matches(search.SearchMask) || (!search.ExclusionMask.empty() && matches(search.ExclusionMask)))
        return false;
    // Hidden, system, volume or folder bits survive only if searchAttr asks for them.
    return (dirItem.externalAttributes & kFilteredAttributes & ~search.SearchAttr) == 0;
}

} // namespace talvo::zip
