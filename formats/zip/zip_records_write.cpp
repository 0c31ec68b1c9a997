/*
 * Serializes the ZIP records through ByteWriter. Each writer puts its signature first, then the
 * fields in the same order the matching Read function consumes them, so a record that is read and
 * written back keeps its layout. The Zip64 end record writes its size and version fields itself,
 * because its struct holds neither.
 */
#include "zip/zip_records.h"

namespace talvo::zip {
namespace {

constexpr std::uint16_t kVersionZip64 = 45;
// 56 minus the 4-byte signature and the 8-byte size field itself gives 44, the count of bytes the
// record states follow that field.
constexpr std::uint64_t kZip64EndRecordRest = kZip64EndRecordSize - 12;

} // namespace

void WriteLocalHeader(ByteWriter &out, const TZipLocalHeader &h)
{
    out.PutU32(kLocalHeaderSignature);
    out.PutU16(h.versionNeeded);
    out.PutU16(h.flags);
    out.PutU16(h.method);
    out.PutU16(h.time);
    out.PutU16(h.date);
    out.PutU32(h.crc32);
    out.PutU32(h.compressedSize);
    out.PutU32(h.uncompressedSize);
    out.PutU16(h.nameLength);
    out.PutU16(h.extraLength);
}

void WriteCentralFixedPart(ByteWriter &out, const TDirItem &item)
{
    out.PutU32(kCentralEntrySignature);
    out.PutU16(item.versionMadeBy);
    out.PutU16(item.versionNeeded);
    out.PutU16(item.flags);
    out.PutU16(item.method);
    out.PutU16(item.time);
    out.PutU16(item.date);
    out.PutU32(item.crc32);
    out.PutU32(item.compressedSize32);
    out.PutU32(item.uncompressedSize32);
    // Both lengths and the comment length are written as stored; nothing here checks them against
    // the bytes that follow.
    out.PutU16(item.nameLength);
    out.PutU16(item.extraLength);
    out.PutU16(item.commentLength);
    out.PutU16(item.diskStart16);
    out.PutU16(item.internalAttributes);
    out.PutU32(item.externalAttributes);
    out.PutU32(item.localHeaderOffset32);
}

void WriteEndRecord(ByteWriter &out, const TZipEndRecord &r)
{
    out.PutU32(kEndRecordSignature);
    out.PutU16(r.thisDisk);
    out.PutU16(r.directoryDisk);
    out.PutU16(r.entriesOnDisk);
    out.PutU16(r.totalEntries);
    out.PutU32(r.directorySize);
    out.PutU32(r.directoryOffset);
    out.PutU16(r.commentLength);
}

void WriteZip64EndRecord(ByteWriter &out, const TZip64EndRecord &r)
{
    out.PutU32(kZip64EndRecordSignature);
    out.PutU64(kZip64EndRecordRest);
    // Made-by and needed are both fixed at 45, since TZip64EndRecord carries no versions; the
    // reader skips them.
    out.PutU16(kVersionZip64);
    out.PutU16(kVersionZip64);
    out.PutU32(r.thisDisk);
    out.PutU32(r.directoryDisk);
    out.PutU64(r.entriesOnDisk);
    out.PutU64(r.totalEntries);
    out.PutU64(r.directorySize);
    out.PutU64(r.directoryOffset);
}

void WriteZip64Locator(ByteWriter &out, const TZip64Locator &l)
{
    // Fields go in the same order ReadZip64Locator reads them: disk, offset, total disks.
    out.PutU32(kZip64LocatorSignature);
    out.PutU32(l.endRecordDisk);
    out.PutU64(l.endRecordOffset);
    out.PutU32(l.totalDisks);
}

} // namespace talvo::zip
