#pragma once
// One archive item as the central directory describes it, with the values
// that Zip64 and AES extra fields supply, and what the commit needs of an
// item added and not yet written.

#include "common/bytes.h"
#include "zip/zip_options.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvo::zip {

inline constexpr std::uint32_t kZip64Marker32 = 0xFFFFFFFF;
inline constexpr std::uint16_t kZip64Marker16 = 0xFFFF;
inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeFolder = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;
inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
// Version-needed values at or above this belong to a signature set this
// system never writes or reads; such entries are never treated as AES.
inline constexpr std::uint16_t kAlternativeVersionFloor = 0x4114;

struct TZipExtraField {
    std::uint16_t headerId = 0;
    Bytes data;
};

// An item added from disk and waiting for the commit.
struct TZipPendingSource {
    TZipProcessOperation operation = TZipProcessOperation::poAdd; // poAdd or poUpdate
    std::filesystem::path sourceFileName;
    std::string password; // the archiver's password when the item was added
    int compressionMode = 0;
    bool folder = false;
};

struct TDirItem {
    // The 46-byte fixed part of the central directory entry.
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize32 = 0;
    std::uint32_t uncompressedSize32 = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::uint16_t commentLength = 0;
    std::uint16_t diskStart16 = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset32 = 0;

    std::string name; // UTF-8, "/" between folders
    Bytes comment;
    std::vector<TZipExtraField> extraFields; // every field read, in order
    std::uint8_t aesStrength = 0;            // 0 (not AES) or 1, 2, 3
    bool zip64 = false;
    // Valid where the fixed field holds its marker.
    std::uint64_t uncompressedSize64 = 0;
    std::uint64_t compressedSize64 = 0;
    std::uint64_t localHeaderOffset64 = 0;
    std::uint32_t diskStart32 = 0;
    std::uint16_t actualMethod = 0; // the method under the encryption for AES entries
    bool marked = false;            // matched by the running operation
    std::optional<TZipPendingSource> pending;

    std::uint64_t CompressedSize() const
    {
        return compressedSize32 == kZip64Marker32 ? compressedSize64 : compressedSize32;
    }
    std::uint64_t UncompressedSize() const
    {
        return uncompressedSize32 == kZip64Marker32 ? uncompressedSize64 : uncompressedSize32;
    }
    std::uint64_t LocalHeaderOffset() const
    {
        return localHeaderOffset32 == kZip64Marker32 ? localHeaderOffset64 : localHeaderOffset32;
    }
    // Each stores the value, or the marker and the 64-bit value (setting the
    // Zip64 flag) when it reaches the marker or when forced.
    void SetLocalHeaderOffset(std::uint64_t value, bool forceZip64 = false)
    {
        localHeaderOffset32 = Fit(value, forceZip64, localHeaderOffset64);
    }
    void SetCompressedSize(std::uint64_t value, bool forceZip64 = false)
    {
        compressedSize32 = Fit(value, forceZip64, compressedSize64);
    }
    void SetUncompressedSize(std::uint64_t value, bool forceZip64 = false)
    {
        uncompressedSize32 = Fit(value, forceZip64, uncompressedSize64);
    }
    bool IsEncrypted() const { return flags & kFlagEncrypted; }
    bool IsAes() const
    {
        return versionNeeded < kAlternativeVersionFloor && aesStrength >= 1 && aesStrength <= 3;
    }
    bool IsFolder() const
    {
        return (externalAttributes & kAttributeFolder) || (!name.empty() && name.back() == '/');
    }

private:
    std::uint32_t Fit(std::uint64_t value, bool forceZip64, std::uint64_t &value64)
    {
        if (value < kZip64Marker32 && !forceZip64)
            return std::uint32_t(value);
        zip64 = true;
        value64 = value;
        return kZip64Marker32;
    }
};

} // namespace talvo::zip
