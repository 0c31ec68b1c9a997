/*
 * Parses the fixed ZIP records into plain structs, reading each field in record order from a
 * ByteCursor that sits just after the signature; the central fixed part skips its own signature. A
 * central directory item is built in two steps. ReadCentralFixedPart fills the 16- and 32-bit
 * fields first. ApplyExtraFields must follow over the entry's extra area, because the Zip64 field
 * fills only values whose fixed field holds the marker, and the AES field depends on
 * versionNeeded.
 */
#include "zip/zip_records.h"

#include "zip/zip_names.h"

#include <algorithm>

namespace talvo::zip {
namespace {

// Only the values whose fixed field holds the marker, and only those that lie
// wholly inside the field's data.
void ApplyZip64Field(ByteSpan data, TDirItem &item)
{
    // Values come in a fixed order (size, compressed size, offset, disk), and each is present only
    // when its field was marked, so with only the offset marked the first 8 bytes are the offset.
    ByteCursor cursor(data);
    if (item.uncompressedSize32 == kZip64Marker32 && cursor.Remaining() >= 8)
        item.uncompressedSize64 = cursor.ReadU64();
    if (item.compressedSize32 == kZip64Marker32 && cursor.Remaining() >= 8)
        item.compressedSize64 = cursor.ReadU64();
    if (item.localHeaderOffset32 == kZip64Marker32 && cursor.Remaining() >= 8)
        item.localHeaderOffset64 = cursor.ReadU64();
    if (item.diskStart16 == kZip64Marker16 && cursor.Remaining() >= 4)
        item.diskStart32 = cursor.ReadU32() & 0xFFFF;
    // Set even when nothing was taken, for example from an empty field: the field's presence alone
    // flags the item.
    item.zip64 = true;
}

void ApplyAesField(ByteSpan data, TDirItem &item)
{
    // Seven bytes are needed: 4 skipped, 1 strength, 2 method. An item whose versionNeeded reaches
    // kAlternativeVersionFloor keeps its values untouched.
    if (item.versionNeeded >= kAlternativeVersionFloor || data.size() < 7)
        return;
    ByteCursor cursor(data);
    cursor.Skip(4); // AE version and vendor: not used
    const std::uint8_t strength = cursor.ReadU8();
    // An out-of-range strength leaves aesStrength as it was, but the method below is still taken.
    if (strength >= 1 && strength <= 3)
        item.aesStrength = strength;
    item.actualMethod = cursor.ReadU16();
}

} // namespace

TZipLocalHeader ReadLocalHeader(ByteCursor &cursor)
{
    TZipLocalHeader h;
    h.versionNeeded = cursor.ReadU16();
    h.flags = cursor.ReadU16();
    h.method = cursor.ReadU16();
    h.time = cursor.ReadU16();
    h.date = cursor.ReadU16();
    h.crc32 = cursor.ReadU32();
    h.compressedSize = cursor.ReadU32();
    h.uncompressedSize = cursor.ReadU32();
    h.nameLength = cursor.ReadU16();
    h.extraLength = cursor.ReadU16();
    return h;
}

TZipEndRecord ReadEndRecord(ByteCursor &cursor)
{
    TZipEndRecord r;
    r.thisDisk = cursor.ReadU16();
    r.directoryDisk = cursor.ReadU16();
    r.entriesOnDisk = cursor.ReadU16();
    r.totalEntries = cursor.ReadU16();
    r.directorySize = cursor.ReadU32();
    r.directoryOffset = cursor.ReadU32();
    r.commentLength = cursor.ReadU16();
    return r;
}

TZip64EndRecord ReadZip64EndRecord(ByteCursor &cursor)
{
    TZip64EndRecord r;
    // These 12 bytes, the 4-byte signature and the 40 read below make up the 56 of
    // kZip64EndRecordSize.
    cursor.Skip(8 + 2 + 2); // size of the rest, versions made by and needed
    r.thisDisk = cursor.ReadU32();
    r.directoryDisk = cursor.ReadU32();
    r.entriesOnDisk = cursor.ReadU64();
    r.totalEntries = cursor.ReadU64();
    r.directorySize = cursor.ReadU64();
    r.directoryOffset = cursor.ReadU64();
    return r;
}

TZip64Locator ReadZip64Locator(ByteCursor &cursor)
{
    TZip64Locator l;
    l.endRecordDisk = cursor.ReadU32();
    l.endRecordOffset = cursor.ReadU64();
    l.totalDisks = cursor.ReadU32();
    return l;
}

void ReadCentralFixedPart(ByteCursor &cursor, TDirItem &item)
{
    // These 4 bytes plus the 42 read below make the 46-byte fixed part.
    cursor.Skip(4); // the signature is not compared
    item.versionMadeBy = cursor.ReadU16();
    item.versionNeeded = cursor.ReadU16();
    item.flags = cursor.ReadU16();
    item.method = cursor.ReadU16();
    item.time = cursor.ReadU16();
    item.date = cursor.ReadU16();
    item.crc32 = cursor.ReadU32();
    item.compressedSize32 = cursor.ReadU32();
    item.uncompressedSize32 = cursor.ReadU32();
    item.nameLength = cursor.ReadU16();
    item.extraLength = cursor.ReadU16();
    item.commentLength = cursor.ReadU16();
    item.diskStart16 = cursor.ReadU16();
    item.internalAttributes = cursor.ReadU16();
    item.externalAttributes = cursor.ReadU32();
    item.localHeaderOffset32 = cursor.ReadU32();
}

void ApplyExtraFields(ByteSpan extraArea, TDirItem &item)
{
    // Cleared first so the flag reflects only this area; ApplyZip64Field sets it again.
    item.zip64 = false;
    ByteCursor cursor(extraArea);
    // An id and a size need 4 bytes, so 1 to 3 trailing bytes are dropped.
    while (cursor.Remaining() >= 4) {
        TZipExtraField field;
        field.headerId = cursor.ReadU16();
        // For example, in a 10-byte area a field stating 20 bytes keeps only the 6 after its
        // header.
        const std::size_t size = std::min<std::size_t>(cursor.ReadU16(), cursor.Remaining());
        const auto data = cursor.Take(size);
        field.data.assign(data.begin(), data.end());
        switch (field.headerId) {
        case kExtraZip64:
            ApplyZip64Field(data, item);
            break;
        case kExtraUnicodeName:
            if (auto name = ParseUnicodeField(data))
                item.name = std::move(*name);
            break;
        case kExtraAes:
            ApplyAesField(data, item);
            break;
        default:
            break;
        }
        // Every field, understood or not, is kept in area order.
        item.extraFields.push_back(std::move(field));
    }
}

} // namespace talvo::zip
