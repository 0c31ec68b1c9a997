// Writing one pending item: its local header, name and extra fields, then
// its data through the encoder; the header is rewritten once the CRC-32 and
// the sizes are known (no data descriptors).
#include "zip/zip_archiver.h"

#include "zip/zip_aes_crypto.h"
#include "zip/zip_names.h"
#include "zip/zip_records.h"

#include <algorithm>
#include <optional>

namespace talvo::zip {
namespace {

constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kVersionOem = 20;
constexpr std::uint16_t kVersionAnsi = 0x0B14;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kLocalZip64DataSize = 16;

// More than deflate, its flush blocks and an encryption header can add to
// a source: an entry whose stored size might reach the marker gets its
// local Zip64 field from the start, as the header cannot grow afterwards.
std::uint64_t WorstStoredSize(std::uint64_t size)
{
    return size + size / 256 + (1u << 20);
}

Bytes LocalExtraArea(const TDirItem &item, bool zip64Placeholder)
{
    ByteWriter out;
    if (zip64Placeholder) {
        out.PutU16(kExtraZip64);
        out.PutU16(kLocalZip64DataSize);
        out.PutU64(0);
        out.PutU64(0);
    }
    for (const auto &field : item.extraFields) {
        out.PutU16(field.headerId);
        out.PutU16(std::uint16_t(field.data.size()));
        out.Append(field.data);
    }
    return out.Data();
}

bool IsAscii(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

// Where an item's local header lies and what it said before the data was
// written, to be rewritten once the CRC-32 and the sizes are known.
struct TWrittenLocalHeader {
    std::uint64_t offset;
    TZipLocalHeader header;
    bool zip64Field; // the header carries a Zip64 field, first after the name
};

TWrittenLocalHeader WriteProvisionalLocalHeader(const TDirItem &item, const Bytes &storedName,
                                                std::uint64_t size, bool sizeMarker,
                                                TZipArchiveOutput &output)
{
    const Bytes extra = LocalExtraArea(item, sizeMarker);
    const TZipLocalHeader local{item.versionNeeded,
                                item.flags,
                                item.method,
                                item.time,
                                item.date,
                                0xFFFFFFFF,
                                0,
                                sizeMarker ? kZip64Marker32 : std::uint32_t(size),
                                std::uint16_t(storedName.size()),
                                std::uint16_t(extra.size())};
    const std::uint64_t offset = output.Position();
    ByteWriter head;
    WriteLocalHeader(head, local);
    head.Append(storedName);
    head.Append(extra);
    output.Append(head.Data());
    return {offset, local, sizeMarker};
}

void PatchLocalHeader(TWrittenLocalHeader written, const TDirItem &item, std::uint64_t size,
                      TZipArchiveOutput &output)
{
    written.header.crc32 = item.crc32;
    written.header.compressedSize = item.compressedSize32;
    ByteWriter patch;
    WriteLocalHeader(patch, written.header);
    output.WriteAt(written.offset, patch.Data());
    if (!written.zip64Field)
        return;
    ByteWriter zip64;
    zip64.PutU16(kExtraZip64);
    zip64.PutU16(kLocalZip64DataSize);
    zip64.PutU64(size);
    zip64.PutU64(item.CompressedSize());
    output.WriteAt(written.offset + kLocalHeaderSize + written.header.nameLength, zip64.Data());
}

} // namespace

bool TZipArchiver::WriteNewItem(TDirItem &item, TZipArchiveOutput &output)
{
    const TZipPendingSource pending = *item.pending;
    const std::string sourceName = pending.sourceFileName.string();
    operation_ = pending.operation;
    currentItemName_ = sourceName;
    if (!DoFileProgress(sourceName, TZipProgressPhase::ppStart, 0.0))
        return false;

    std::optional<TFileSource> source;
    if (!pending.folder)
        source.emplace(pending.sourceFileName);
    const std::uint64_t size = source ? SourceSize(*source, sourceName) : 0;
    const bool sizeMarker = ChooseLayout(item, size, output.Position());
    ChooseMethod(item, pending, size);
    const Bytes storedName = EncodeStoredName(item.name, item.flags, Options.OEMFileNames);
    BuildExtraFields(item, storedName);
    const auto written = WriteProvisionalLocalHeader(item, storedName, size, sizeMarker, output);

    const bool forceZip64 = Zip64Mode == TZip64Mode::zmAlways;
    item.crc32 = 0;
    item.SetCompressedSize(0, forceZip64);
    item.SetUncompressedSize(size, forceZip64);
    if (source && !EncodeSource(item, *source, size, output))
        return false;
    PatchLocalHeader(written, item, size, output);
    DoFileProgress(sourceName, TZipProgressPhase::ppEnd, 100.0);
    bytesDone_ += size;
    return true;
}

std::uint64_t TZipArchiver::SourceSize(const TFileSource &source, const std::string &sourceName) const
{
    const auto known = source.IsOpen() ? source.Size() : std::nullopt;
    if (!known)
        throw EZipException(kNativeOpenSource, Name, sourceName);
    return *known;
}

// Zip64 or not, decided before the data is written since the local header
// cannot grow afterwards; true when the local header needs the Zip64 field.
bool TZipArchiver::ChooseLayout(TDirItem &item, std::uint64_t size, std::uint64_t headerAt) const
{
    const bool forceZip64 = Zip64Mode == TZip64Mode::zmAlways;
    const bool sizeMarker = forceZip64 || size >= kZip64Marker32 ||
                            (Zip64Mode == TZip64Mode::zmAuto && WorstStoredSize(size) >= kZip64Marker32);
    item.zip64 = sizeMarker;
    item.SetLocalHeaderOffset(headerAt, forceZip64);
    if (item.zip64 && Zip64Mode == TZip64Mode::zmDisabled)
        throw EZipException(kNativeZip64LocalHeader, Name, item.pending->sourceFileName.string());
    item.versionMadeBy = item.versionNeeded = item.zip64             ? kVersionZip64
                                              : Options.OEMFileNames ? kVersionOem
                                                                     : kVersionAnsi;
    return sizeMarker;
}

// AES applies to encrypted items only; an empty source keeps method 99
// with "stored" under the encryption, so every AES reader accepts it.
void TZipArchiver::ChooseMethod(TDirItem &item, const TZipPendingSource &pending, std::uint64_t size) const
{
    item.method = item.actualMethod =
        pending.compressionMode > 0 && size > 0 ? kMethodDeflate : kMethodStored;
    item.aesStrength = 0;
    if (!pending.folder && !pending.password.empty() &&
        EncryptionMethod != TZipCryptoAlgorithm::caPkzipClassic) {
        item.aesStrength = std::uint8_t(EncryptionMethod);
        item.method = kAesMethod;
    }
}

// The extra fields both headers carry: the Unicode name and path, then AES.
void TZipArchiver::BuildExtraFields(TDirItem &item, const Bytes &storedName) const
{
    item.extraFields.clear();
    if (UnicodeFilenames) {
        item.extraFields.push_back({kExtraUnicodeName, MakeUnicodeField(item.name)});
        if (!IsAscii(item.name))
            item.extraFields.push_back({kExtraUnicodePath, MakeUnicodePathField(storedName, item.name)});
    }
    if (item.aesStrength != 0)
        item.extraFields.push_back({kExtraAes, AesExtraFieldData(item.aesStrength, item.actualMethod)});
}

// False when the commit was cancelled or the archive refused the data.
bool TZipArchiver::EncodeSource(TDirItem &item, TFileSource &source, std::uint64_t size,
                                TZipArchiveOutput &output)
{
    const auto &pending = *item.pending;
    const TZipEncodeSettings settings{pending.compressionMode, EncryptionMethod, pending.password};
    const auto result = EncodeItemData(source, size, settings, output, *this);
    switch (result.status) {
    case TZipEncodeStatus::Done:
        break;
    case TZipEncodeStatus::WriteRefused:
        aborted_ = true; // nobody to free space: the commit is abandoned
        return false;
    case TZipEncodeStatus::Cancelled:
        return false;
    case TZipEncodeStatus::ShortRead:
    case TZipEncodeStatus::Changed:
        if (aborted_)
            return false;
        throw EZipException(kNativeCompressedSize, Name, std::to_string(size),
                            std::to_string(result.bytesRead));
    }
    const bool forceZip64 = Zip64Mode == TZip64Mode::zmAlways;
    item.crc32 = result.crc32;
    item.SetCompressedSize(result.compressedSize, forceZip64);
    if (item.zip64 && Zip64Mode == TZip64Mode::zmDisabled)
        throw EZipException(kNativeZip64AfterCompress, Name, pending.sourceFileName.string());
    return true;
}

} // namespace talvo::zip
