#pragma once
// The archiver's option and enumeration types, and the search record that
// FindFirst and FindNext fill.

#include "common/bytes.h"

#include <cstdint>
#include <string>

namespace talvo::zip {

enum class TZipCryptoAlgorithm { caPkzipClassic, caAES_128, caAES_192, caAES_256 };
enum class TZipStorePathMode { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };
enum class TZipFileShareMode {
    smShareCompat,
    smShareExclusive,
    smShareDenyWrite,
    smShareDenyRead,
    smShareDenyNone
};
enum class TZipOverwriteMode { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };
enum class TZipCompressionLevel { clNone, clFastest, clNormal, clMax };
enum class TZip64Mode { zmDisabled, zmAuto, zmAlways };
enum class TZipProcessOperation {
    poAdd,
    poMove,
    poDelete,
    poUpdate,
    poExtract,
    poTest,
    poRename,
    poChangeAttr,
    poChangeComment,
    poMakeSFX
};
enum class TZipProgressPhase { ppStart, ppProcess, ppEnd };
enum class TZipAction { fxaRetry, fxaIgnore, fxaAbort };

// Every attribute bit: read-only, hidden, system, volume, folder, archive,
// normal, compressed, not-indexed.
inline constexpr std::uint32_t kSearchAllAttributes = 0x28BF;

struct TZipOptions {
    TZipStorePathMode StorePath = TZipStorePathMode::spRelativePath;
    bool Recurse = true;
    TZipFileShareMode ShareMode = TZipFileShareMode::smShareDenyNone;
    TZipOverwriteMode OverwriteMode = TZipOverwriteMode::omAlways;
    bool CreateDirs = true;
    bool ReplaceReadOnly = true;
    bool SetAttributes = true;
    std::uint32_t SearchAttr = kSearchAllAttributes;
    bool FlushBuffers = true;
    bool OEMFileNames = true;
};

struct TZipArchiveItem {
    std::string FileName;   // name part of the stored name, no trailing "/"
    std::string FolderPath; // folder part with its trailing "/"; empty at the root
    std::int64_t CompressedSize = 0;
    std::int64_t UncompressedSize = 0;
    double SavedPercent = 0;
    bool Encrypted = false;
    std::uint16_t FileDate = 0;
    std::uint16_t FileTime = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t Attributes = 0;
    Bytes Comment;
    std::uint32_t SearchIndex = 0;
    std::string SearchMask; // stored form: drive cut, "/" separators
    bool MaskHasWildcards = false;
    std::uint32_t SearchAttr = 0;
    std::string ExclusionMask;
};

} // namespace talvo::zip
