/*
 * Reads an archive's central directory into items_: it finds the end record in the file's tail,
 * follows any Zip64 locator, reads the directory ending just below those records and parses its
 * entries. ReadCentralDirectory fixes the order and falls back to RebuildDirectory when no end
 * record is found, when the entry count is 0xFFFF without Zip64 records, or, while
 * damage-tolerant, when parsing throws. Adopt replaces this state after a commit.
 */
#include "zip/zip_dir_manager.h"

#include "zip/zip_errors.h"
#include "zip/zip_names.h"

#include <algorithm>
#include <vector>

namespace talvo::zip {
namespace {

constexpr std::size_t kEndSearchSpan = 65600;

} // namespace

TZipDirManager::TZipDirManager(const TZipFile &file, bool damageTolerant, bool oemFileNames)
    : file_(file), damageTolerant_(damageTolerant), oemFileNames_(oemFileNames)
{
}

// Scans the archive's tail backwards; a candidate counts only when its
// comment ends exactly at the end of the file.
std::optional<TZipDirManager::EndRecordAt> TZipDirManager::FindEndRecord()
{
    const std::uint64_t size = file_.Size();
    // Small files are read whole: a 100-byte file gives span 100 and spanStart 0, and the backward
    // scan then starts at offset 96.
    const std::size_t span = std::size_t(std::min<std::uint64_t>(size, kEndSearchSpan));
    const std::uint64_t spanStart = size - span;
    std::vector<Byte> tail(span);
    if (!file_.ReadExactAt(spanStart, tail))
        return std::nullopt;
    for (std::size_t i = span >= 4 ? span - 4 + 1 : 0; i-- > 0;) {
        if (ReadU32LE(tail.data() + i) != kEndRecordSignature || span - i < kEndRecordSize)
            continue;
        ByteCursor cursor(ByteSpan(tail).subspan(i + 4));
        const auto record = ReadEndRecord(cursor);
        // This rejects signature bytes inside data and earlier records: the stated comment length
        // must equal exactly the bytes after the fixed record.
        if (record.commentLength != span - i - kEndRecordSize)
            continue;
        comment_.assign(tail.begin() + std::ptrdiff_t(i + kEndRecordSize), tail.end());
        return EndRecordAt{record, spanStart + i};
    }
    return std::nullopt;
}

bool TZipDirManager::HasEndRecord()
{
    // The search still runs while damage-tolerant, so a record found there sets comment_ as a side
    // effect.
    return FindEndRecord().has_value() || damageTolerant_;
}

std::uint64_t TZipDirManager::DetectZip64(std::uint64_t endPosition)
{
    locator_.reset();
    zip64End_.reset();
    std::uint64_t reference = endPosition;
    if (endPosition > kZip64LocatorSize) {
        Byte raw[kZip64LocatorSize];
        if (file_.ReadExactAt(endPosition - kZip64LocatorSize, raw) &&
            ReadU32LE(raw) == kZip64LocatorSignature) {
            ByteCursor cursor(ByteSpan(raw).subspan(4));
            locator_ = ReadZip64Locator(cursor);
            reference = endPosition - kZip64LocatorSize;
        }
    }
    if (locator_) {
        Byte raw[kZip64EndRecordSize];
        // DetectZip64 runs outside the try in ReadCentralDirectory, so a locator without a
        // readable Zip64 end record throws even while damage-tolerant; the reference then steps
        // back by the fixed Zip64 record size.
        if (reference <= kZip64EndRecordSize || !file_.ReadExactAt(locator_->endRecordOffset, raw) ||
            ReadU32LE(raw) != kZip64EndRecordSignature)
            throw EZipException(kNativeNoZip64End);
        ByteCursor cursor(ByteSpan(raw).subspan(4));
        zip64End_ = ReadZip64EndRecord(cursor);
        reference -= kZip64EndRecordSize;
    }
    return reference;
}

void TZipDirManager::ReadCentralDirectory()
{
    // The directory is cleared first, so a failed read or a rebuild never leaves the previous
    // directory behind.
    items_.Clear();
    stubSize_ = 0;
    const auto end = FindEndRecord();
    if (!end)
        return RebuildDirectory();
    const std::uint64_t reference = DetectZip64(end->position);
    // Without Zip64 records, a count of 0xFFFF cannot give the real number of entries.
    if (!zip64End_ && end->record.totalEntries == 0xFFFF)
        return RebuildDirectory();
    try {
        ReadEntries(reference, end->record);
    } catch (const std::exception &) {
        if (!damageTolerant_)
            throw;
        return RebuildDirectory();
    }
    if (!damageTolerant_)
        CheckSizesAgainstArchive();
    // A disk number of 0xFFFF defers to the locator: totalDisks 1 gives disk 0, so the stub search
    // runs.
    const std::uint32_t thisDisk =
        end->record.thisDisk == 0xFFFF && locator_ ? locator_->totalDisks - 1 : end->record.thisDisk;
    if (thisDisk == 0)
        FindStub(reference);
}

// The directory is taken to end where the Zip64 end record or the end record
// begins; its stored offset would only matter for spanned archives.
void TZipDirManager::ReadEntries(std::uint64_t referencePosition, const TZipEndRecord &end)
{
    const std::uint64_t size = zip64End_ ? zip64End_->directorySize : end.directorySize;
    const std::uint64_t count = zip64End_ ? zip64End_->totalEntries : end.totalEntries;
    // A directory larger than everything before the reference cannot fit, so reading stops here.
    if (size > referencePosition)
        throw TruncatedRecord();
    directoryPosition_ = referencePosition - size;
    Bytes directory(static_cast<std::size_t>(size));
    if (!file_.ReadExactAt(directoryPosition_, directory))
        throw TruncatedRecord();
    ParseEntries(directory, count);
}

void TZipDirManager::ParseEntries(ByteSpan directory, std::uint64_t count)
{
    // Each entry needs the 46-byte fixed part, so 460 bytes allow at most 10 entries; this is
    // checked before reserving.
    if (count > directory.size() / kCentralEntrySize)
        throw TruncatedRecord(); // more entries than the directory can hold
    items_.Reserve(std::size_t(count));
    ByteCursor cursor(directory);
    for (std::uint64_t i = 0; i < count; ++i) {
        TDirItem item;
        ReadCentralFixedPart(cursor, item);
        if (item.IsEncrypted() && item.versionNeeded < kAlternativeVersionFloor)
            item.aesStrength = 0;
        item.actualMethod = item.method;
        // Take throws TruncatedRecord when a length runs past the directory, and a damage-tolerant
        // read turns that into a rebuild.
        item.name = DecodeStoredName(cursor.Take(item.nameLength), item.flags, oemFileNames_);
        ApplyExtraFields(cursor.Take(item.extraLength), item);
        const auto comment = cursor.Take(item.commentLength);
        item.comment.assign(comment.begin(), comment.end());
        items_.Append(std::move(item));
    }
}

void TZipDirManager::Adopt(TZipDirArray items, std::uint64_t directoryPosition, Bytes comment)
{
    comment_ = std::move(comment);
    items_ = std::move(items);
    directoryPosition_ = directoryPosition;
    stubSize_ = 0;
    locator_.reset();
    zip64End_.reset();
}

void TZipDirManager::CheckSizesAgainstArchive() const
{
    std::uint64_t total = 0;
    for (const auto &item : items_) {
        total += item.CompressedSize();
        // The test runs inside the loop, so it throws as soon as the running sum passes the file
        // size.
        if (total > file_.Size())
            throw EZipException(kNativeSizesExceedArchive);
    }
}

} // namespace talvo::zip
