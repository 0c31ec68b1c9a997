// AddFiles and the update bracket: finding files on disk and turning each
// into a pending directory item for the commit.
#include "zip/zip_archiver.h"

#include "zip/zip_dos_time.h"
#include "zip/zip_exclusion.h"
#include "zip/zip_item_name.h"

#include <ctime>

namespace talvo::zip {
namespace {

// The version word stored as both version made by and version needed, picked in FillNewItem by
// Options.OEMFileNames.
constexpr std::uint16_t kVersionOem = 20;
constexpr std::uint16_t kVersionAnsi = 0x0B14;
constexpr std::uint16_t kFlagFolder = 0x0002;

// Splits a packed DOS stamp: the date is the high 16 bits and the time the low 16. For example,
// 0x12345678 gives date 0x1234 and time 0x5678. MayReplaceItem packs date and time back the same
// way.
void SetDosStamp(TDirItem &item, std::int32_t stamp)
{
    item.date = std::uint16_t(std::uint32_t(stamp) >> 16);
    item.time = std::uint16_t(stamp);
}

} // namespace

// The caller's exclusion mask and the archive's own path go into one list. BeginUpdate runs before
// the try, so a read-only archive throws with no update open. On any exception, CancelUpdate
// restores the directory and the exception is rethrown. The result is EndUpdate's: true inside an
// outer bracket, otherwise whatever Commit returns.
bool TZipArchiver::AddFiles(const std::string &fileMask, std::uint32_t searchAttr,
                            const std::string &exclusionMask)
{
    CheckReady();
    std::vector<std::string> exclusions;
    if (!exclusionMask.empty())
        exclusions.push_back(exclusionMask);
    // Kept as an absolute, normalized path so that a search covering the archive's own folder
    // never adds the archive into itself.
    exclusions.push_back(std::filesystem::absolute(FileName).lexically_normal().string());
    BeginUpdate();
    try {
        {
            std::lock_guard guard(ArchiverLock());
            const auto baseFolder = std::filesystem::absolute(TargetFolder()).lexically_normal();
            TZipDiskSearch search;
            search.workingFolder = baseFolder;
            search.searchAttr = searchAttr;
            search.recurse = Options.Recurse;
            // Both callbacks capture locals by reference, so they are valid only while Run
            // executes inside this scope.
            search.excluded = [&](const std::filesystem::path &path) {
                return IsExcluded(path, exclusions, baseFolder);
            };
            search.found = [&](const TZipFoundEntry &entry) { return AddFoundEntry(entry, baseFolder); };
            operation_ = TZipProcessOperation::poAdd;
            search.Run(fileMask);
        }
        return EndUpdate();
    } catch (...) {
        CancelUpdate();
        throw;
    }
}

// Updates nest through a counter. Only the outermost call opens the archive, refuses read-only
// mode, clears pending marks and snapshots the directory into backup_. RollBack restores from that
// snapshot, and CopyUnchangedItem reads it.
void TZipArchiver::BeginUpdate()
{
    if (updateCount_ == 0) {
        if (!open_)
            OpenArchive();
        if (openMode_ == kModeReadOnly)
            throw EZipException(kNativeReadOnly, Name);
        // Cleared so that at commit only items touched in this bracket count as pending.
        for (auto &item : directory_->Items())
            item.pending.reset();
        backup_ = directory_->Items();
    }
    ++updateCount_;
}

// Inner brackets only decrement. The outermost one commits, and Commit sets the count to zero
// itself.
bool TZipArchiver::EndUpdate()
{
    if (updateCount_ > 1) {
        --updateCount_;
        return true;
    }
    return Commit();
}

// Items added in the bracket go too: left in the directory without their
// pending mark, a later commit would take them for entries already written.
void TZipArchiver::CancelUpdate()
{
    if (updateCount_ > 0 && directory_)
        RollBack();
    // The whole nesting drops to zero, so a later EndUpdate from an outer bracket reaches Commit,
    // which returns true at once with nothing written.
    updateCount_ = 0;
}

bool TZipArchiver::IsExcluded(const std::filesystem::path &path, const std::vector<std::string> &exclusions,
                              const std::filesystem::path &baseFolder) const
{
    for (const auto &mask : exclusions) {
        if (ExcludedBy(path, mask, baseFolder))
            return true;
    }
    return false;
}

// Returns false when the entry is skipped: the confirmation event refuses it, or an item of the
// same stored name is kept by the overwrite mode. The lookup runs after OnStoreFile, so a name
// changed there is the one matched.
bool TZipArchiver::AddFoundEntry(const TZipFoundEntry &entry, const std::filesystem::path &baseFolder)
{
    const std::string fullName = entry.fullName.string();
    if (!DoConfirmProcessFile(fullName))
        return false;
    std::string storedName = NormalizeItemName(entry.fullName, baseFolder, Options.StorePath);
    // Folder names end in '/', the form that the search side strips again.
    if (entry.folder)
        storedName += '/';
    std::uint32_t attributes = entry.attributes;
    Bytes comment;
    if (OnStoreFile)
        OnStoreFile(storedName, attributes, comment, fullName);

    auto &items = directory_->Items();
    const int existing = items.FindName(storedName);
    auto operation = TZipProcessOperation::poAdd;
    // Defaults to Count, which is where Append puts a new item.
    std::size_t index = items.Count();
    if (existing >= 0) {
        index = std::size_t(existing);
        if (!MayReplaceItem(items.ItemAt(index), entry, storedName))
            return false;
        const auto &pending = items.ItemAt(index).pending;
        // An item added earlier in this bracket is still new, not an update.
        if (!pending || pending->operation != TZipProcessOperation::poAdd)
            operation = TZipProcessOperation::poUpdate;
        // Applies storedName as it stands after MayReplaceItem, whose prompt receives it by
        // non-const reference.
        items.Rename(index, storedName);
    } else {
        TDirItem added;
        added.name = storedName;
        items.Append(std::move(added));
    }

    // Taken after Append, so it refers to the item at its final place.
    TDirItem &item = items.ItemAt(index);
    // FillNewItem rebuilds the whole item and sets the operation to poAdd, so the chosen
    // operation, attributes and comment have to be set after it.
    FillNewItem(item, entry);
    item.pending->operation = operation;
    item.externalAttributes = attributes;
    item.comment = std::move(comment);
    item.commentLength = std::uint16_t(item.comment.size());
    // With Zip64Mode zmAlways the size is written in 64-bit form even when it is small.
    item.SetUncompressedSize(entry.size, Zip64Mode == TZip64Mode::zmAlways);
    return true;
}

// Compares packed DOS stamps, date in the high half, so a later day always compares greater
// whatever the time. For example, with omIfNewer a disk file is added over the item only when its
// stamp is above the stored one.
bool TZipArchiver::MayReplaceItem(const TDirItem &item, const TZipFoundEntry &entry, std::string &storedName)
{
    const std::int32_t itemStamp = std::int32_t(std::uint32_t(item.date) << 16 | item.time);
    const std::int32_t fileStamp = DosDateTimeOf(entry.modified);
    switch (Options.OverwriteMode) {
    case TZipOverwriteMode::omPrompt:
        return DoConfirmOverwrite(entry.fullName.string(), storedName);
    case TZipOverwriteMode::omAlways:
        return true;
    case TZipOverwriteMode::omNever:
        return false;
    case TZipOverwriteMode::omIfNewer:
        return fileStamp > itemStamp;
    case TZipOverwriteMode::omIfOlder:
        return fileStamp < itemStamp;
    }
    // A mode value outside the listed cases keeps the existing item.
    return false;
}

// The fixed part as the commit expects it: a CRC placeholder and no sizes
// yet; folders are stored, unencrypted, with flag bit 1.
void TZipArchiver::FillNewItem(TDirItem &item, const TZipFoundEntry &entry) const
{
    // Built from scratch, so nothing of a replaced item survives except its name.
    TDirItem fresh;
    fresh.name = item.name;
    fresh.pending = TZipPendingSource{TZipProcessOperation::poAdd, entry.fullName, password_,
                                      entry.folder ? 0 : compressionMode_, entry.folder};
    fresh.versionMadeBy = fresh.versionNeeded = Options.OEMFileNames ? kVersionOem : kVersionAnsi;
    // Folders are stamped with the current time, not their modification time.
    SetDosStamp(fresh, DosDateTimeOf(entry.folder ? std::time(nullptr) : entry.modified));
    if (entry.folder) {
        fresh.flags = kFlagFolder;
    } else {
        fresh.method = fresh.actualMethod = CompressionMethod();
        fresh.flags = password_.empty() ? 0 : kFlagEncrypted;
        fresh.crc32 = 0xFFFFFFFF;
    }
    item = std::move(fresh);
}

} // namespace talvo::zip
