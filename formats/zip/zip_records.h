#pragma once
// The fixed records of the ZIP layout and the extra fields that the archiver
// understands (Zip64, Unicode name, AES). Parsing goes through ByteCursor, so
// a short record throws TruncatedRecord; writing goes through ByteWriter.

#include "zip/zip_byte_writer.h"
#include "zip/zip_cursor.h"
#include "zip/zip_dir_item.h"

#include <cstdint>

namespace talvo::zip {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralEntrySignature = 0x02014B50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
inline constexpr std::uint32_t kZip64EndRecordSignature = 0x06064B50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
inline constexpr std::uint32_t kDataDescriptorSignature = 0x08074B50;

inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralEntrySize = 46;
inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::size_t kZip64EndRecordSize = 56;
inline constexpr std::size_t kZip64LocatorSize = 20;

inline constexpr std::uint16_t kExtraZip64 = 0x0001;
inline constexpr std::uint16_t kExtraUnicodeName = 0x554E;
inline constexpr std::uint16_t kExtraUnicodePath = 0x7075;
inline constexpr std::uint16_t kExtraAes = 0x9901;

struct TZipLocalHeader {
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
};

struct TZipEndRecord {
    std::uint16_t thisDisk = 0;
    std::uint16_t directoryDisk = 0;
    std::uint16_t entriesOnDisk = 0;
    std::uint16_t totalEntries = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    std::uint16_t commentLength = 0;
};

struct TZip64EndRecord {
    std::uint32_t thisDisk = 0;
    std::uint32_t directoryDisk = 0;
    std::uint64_t entriesOnDisk = 0;
    std::uint64_t totalEntries = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;
};

struct TZip64Locator {
    std::uint32_t endRecordDisk = 0;
    std::uint64_t endRecordOffset = 0;
    std::uint32_t totalDisks = 0;
};

// Each reader expects the record's signature to have been checked (or
// skipped) and reads the bytes after it.
TZipLocalHeader ReadLocalHeader(ByteCursor &cursor);
TZipEndRecord ReadEndRecord(ByteCursor &cursor);
TZip64EndRecord ReadZip64EndRecord(ByteCursor &cursor);
TZip64Locator ReadZip64Locator(ByteCursor &cursor);
// The 46-byte fixed part of a central directory entry, signature included.
void ReadCentralFixedPart(ByteCursor &cursor, TDirItem &item);

// The writers put the signature first, then the fields as read above.
void WriteLocalHeader(ByteWriter &out, const TZipLocalHeader &header);
// The fixed part as the item holds it; the name and extra lengths are the
// caller's (they are recomputed whenever a directory is written).
void WriteCentralFixedPart(ByteWriter &out, const TDirItem &item);
void WriteEndRecord(ByteWriter &out, const TZipEndRecord &record);
void WriteZip64EndRecord(ByteWriter &out, const TZip64EndRecord &record);
void WriteZip64Locator(ByteWriter &out, const TZip64Locator &locator);

// Reads the extra area into the item: every field is kept; Zip64 values,
// the Unicode name and the AES strength and method are applied. A field whose
// stated size runs past the area is cut to what remains.
void ApplyExtraFields(ByteSpan extraArea, TDirItem &item);

} // namespace talvo::zip
