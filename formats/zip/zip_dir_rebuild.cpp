// Rebuilding a lost directory from the local headers, and finding a stub
// (bytes before the first entry) that the stored offsets do not count.
#include "zip/zip_dir_manager.h"

#include "zip/zip_errors.h"
#include "zip/zip_names.h"
#include "zip/zip_signature_scan.h"

#include <algorithm>

namespace talvo::zip {
namespace {

constexpr std::size_t kScanWindow = 65535;
constexpr std::size_t kStubScanWindow = 10000;
constexpr std::uint16_t kMaxRebuildExtraLength = 260;
constexpr std::size_t kDataDescriptorSize = 16;

// A failed read leaves the header's values in place; the descriptor is taken to carry a signature,
// skipped here, and 32-bit sizes.
void TakeFromDataDescriptor(const TZipFile &file, std::uint64_t at, TDirItem &item)
{
    Byte raw[kDataDescriptorSize];
    if (!file.ReadExactAt(at, raw))
        return;
    ByteCursor cursor(ByteSpan(raw).subspan(4));
    item.crc32 = cursor.ReadU32();
    item.compressedSize32 = cursor.ReadU32();
    item.uncompressedSize32 = cursor.ReadU32();
}

} // namespace

// Scans forward for every local header signature and turns each plausible header into an item; for
// entries flagged with a data descriptor, it takes the CRC-32 and sizes from the next descriptor
// at or after the header.
void TZipDirManager::RebuildDirectory()
{
    items_.Clear();
    const std::uint64_t size = file_.Size();
    TSignatureScanner headers(file_, kLocalHeaderSignature, kScanWindow, kLocalHeaderSize);
    TSignatureScanner descriptors(file_, kDataDescriptorSignature, kScanWindow, kDataDescriptorSize);
    // Descriptor searches only move forward: one remembered hit serves every
    // entry before it, so the rebuild stays linear in the archive's size.
    std::optional<std::uint64_t> nextDescriptor;
    bool descriptorsExhausted = false;
    std::uint64_t from = 0;
    bool anyHeader = false;
    while (auto hit = headers.Next(from)) {
        anyHeader = true;
        if (auto item = ItemFromLocalHeader(*hit)) {
            if (item->flags & kFlagDataDescriptor) {
                // A new search runs only when the remembered hit lies before this header: with
                // headers at 0 and 500 and a descriptor at 300, the header at 500 searches again.
                if (!descriptorsExhausted && (!nextDescriptor || *nextDescriptor < *hit)) {
                    nextDescriptor = descriptors.Next(*hit);
                    // Searches only move forward, so once one fails no later one can succeed, and
                    // searching stops.
                    descriptorsExhausted = !nextDescriptor;
                }
                if (nextDescriptor)
                    TakeFromDataDescriptor(file_, *nextDescriptor, *item);
            }
            items_.Append(std::move(*item));
        }
        from = *hit + 4; // signatures inside compressed data are tried too
    }
    // Signatures whose headers were rejected count too, so only a file with none throws.
    if (!anyHeader)
        throw EZipException(kNativeNoLocalHeader);
    directoryPosition_ = size;
}

std::optional<TDirItem> TZipDirManager::ItemFromLocalHeader(std::uint64_t position)
{
    const std::uint64_t size = file_.Size();
    Byte raw[kLocalHeaderSize];
    if (!file_.ReadExactAt(position, raw))
        return std::nullopt;
    ByteCursor cursor(ByteSpan(raw).subspan(4));
    const auto local = ReadLocalHeader(cursor);
    // Implausible sizes filter out false hits, such as signature bytes inside compressed data.
    if (local.compressedSize >= size || local.extraLength > kMaxRebuildExtraLength)
        return std::nullopt;

    TDirItem item;
    item.versionMadeBy = item.versionNeeded = local.versionNeeded;
    item.flags = local.flags;
    item.method = item.actualMethod = local.method;
    item.time = local.time;
    item.date = local.date;
    item.crc32 = local.crc32;
    item.compressedSize32 = local.compressedSize;
    item.uncompressedSize32 = local.uncompressedSize;
    item.nameLength = local.nameLength;
    item.extraLength = local.extraLength;
    // With no directory to give attributes, a zero size without the descriptor flag marks the item
    // as a folder; every other item is marked as archive.
    item.externalAttributes = (local.uncompressedSize != 0 || (local.flags & kFlagDataDescriptor))
                                  ? kAttributeArchive
                                  : kAttributeFolder;
    // The offset is written directly rather than through SetLocalHeaderOffset, so the item's zip64
    // flag is not set here.
    if (position >= kZip64Marker32) {
        item.localHeaderOffset32 = kZip64Marker32;
        item.localHeaderOffset64 = position;
    } else {
        item.localHeaderOffset32 = std::uint32_t(position);
    }

    // A name that runs past the end of the archive leaves the item nameless.
    const std::uint64_t nameAt = position + kLocalHeaderSize;
    // The name must fit whole; the extra area is read only as far as the file goes, so a cut extra
    // area is parsed short.
    if (size - nameAt >= local.nameLength) {
        Bytes nameAndExtra(
            std::size_t(std::min<std::uint64_t>(size - nameAt, local.nameLength + local.extraLength)));
        file_.ReadExactAt(nameAt, nameAndExtra);
        const ByteSpan all(nameAndExtra);
        item.name = DecodeStoredName(all.first(local.nameLength), item.flags, oemFileNames_);
        ApplyExtraFields(all.subspan(local.nameLength), item);
    }
    return item;
}

void TZipDirManager::FindStub(std::uint64_t referencePosition)
{
    // With no items, every byte before the reference counts as stub.
    if (items_.Count() == 0) {
        stubSize_ = referencePosition;
        return;
    }
    const TDirItem &first = items_.ItemAt(0);
    TSignatureScanner headers(file_, kLocalHeaderSignature, kStubScanWindow, kLocalHeaderSize);
    std::uint64_t from = first.LocalHeaderOffset();
    while (auto hit = headers.Next(from)) {
        Byte raw[kLocalHeaderSize];
        file_.ReadExactAt(*hit, raw);
        ByteCursor cursor(ByteSpan(raw).subspan(4));
        const auto local = ReadLocalHeader(cursor);
        const bool nameReadable = file_.Size() - *hit - kLocalHeaderSize >= local.nameLength;
        // Apart from the name check, a header at offset 0 is accepted outright; anywhere else
        // every fixed field must equal the first item's, or the hit is skipped.
        const bool matches =
            *hit == 0 || (local.versionNeeded == first.versionNeeded && local.method == first.method &&
                          local.time == first.time && local.date == first.date &&
                          local.crc32 == first.crc32 && local.compressedSize == first.compressedSize32 &&
                          local.uncompressedSize == first.uncompressedSize32);
        if (nameReadable && matches) {
            stubSize_ = *hit;
            break;
        }
        from = *hit + 1;
    }
    // Only the first item with data decides: with a 4096-byte stub, a stored offset of 0 lies
    // below it and triggers the shift, while a stored 4096 already counts the stub.
    for (const auto &item : items_) {
        if (item.compressedSize32 == 0)
            continue;
        if (item.localHeaderOffset32 < stubSize_)
            ApplyStubOffset();
        break;
    }
}

void TZipDirManager::ApplyStubOffset()
{
    // Folders are left unshifted; for example, a file's stored offset of 100 becomes 4196 with a
    // 4096-byte stub.
    for (auto &item : items_) {
        if (!(item.externalAttributes & kAttributeFolder))
            item.localHeaderOffset32 += std::uint32_t(stubSize_);
    }
}

} // namespace talvo::zip
