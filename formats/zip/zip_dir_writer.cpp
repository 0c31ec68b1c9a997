/*
 * Serializes the central directory. Each item's entry is built in memory with a freshly made Zip64
 * extra field. The Zip64 end record and locator follow only when the directory's end or the entry
 * count overflow the classic fields. The classic end record and the comment come last, and
 * everything goes to the output in one append. WriteEntry rewrites each item's stored lengths, so
 * the items are changed by the call.
 */
#include "zip/zip_dir_writer.h"

#include "zip/zip_names.h"
#include "zip/zip_records.h"

namespace talvo::zip {
namespace {

// This is the largest entry count written as is. Above it, both end-record count fields get the
// 16-bit marker, and the real count goes only into the Zip64 end record.
constexpr std::uint64_t kEntriesLimit16 = 0xFFFE;

// Only fields whose 32- or 16-bit copy holds the marker get a wider value, always in this fixed
// order. An item with no marker gives an empty result and therefore no Zip64 field at all.
Bytes CentralZip64Data(const TDirItem &item)
{
    ByteWriter out;
    if (item.uncompressedSize32 == kZip64Marker32)
        out.PutU64(item.uncompressedSize64);
    if (item.compressedSize32 == kZip64Marker32)
        out.PutU64(item.compressedSize64);
    if (item.localHeaderOffset32 == kZip64Marker32)
        out.PutU64(item.localHeaderOffset64);
    if (item.diskStart16 == kZip64Marker16)
        out.PutU32(item.diskStart32);
    return out.Data();
}

void WriteEntry(TDirItem &item, bool oemFileNames, ByteWriter &out)
{
    const Bytes name = EncodeStoredName(item.name, item.flags, oemFileNames);
    ByteWriter extra;
    if (const Bytes zip64 = CentralZip64Data(item); !zip64.empty()) {
        extra.PutU16(kExtraZip64);
        extra.PutU16(std::uint16_t(zip64.size()));
        extra.Append(zip64);
    }
    for (const auto &field : item.extraFields) {
        // A Zip64 field kept from reading is dropped, since the one built above replaces it.
        // Writing both would repeat the header id.
        if (field.headerId == kExtraZip64)
            continue;
        extra.PutU16(field.headerId);
        extra.PutU16(std::uint16_t(field.data.size()));
        extra.Append(field.data);
    }
    item.nameLength = std::uint16_t(name.size());
    item.extraLength = std::uint16_t(extra.Size());
    item.commentLength = std::uint16_t(item.comment.size());
    WriteCentralFixedPart(out, item);
    out.Append(name);
    out.Append(extra.Data());
    out.Append(item.comment);
}

std::uint32_t Fit32(std::uint64_t value)
{
    return value < kZip64Marker32 ? std::uint32_t(value) : kZip64Marker32;
}

} // namespace

void WriteCentralDirectory(TZipDirArray &items, ByteSpan archiveComment, bool oemFileNames,
                           TZipArchiveOutput &output)
{
    const std::uint64_t directoryOffset = output.Position();
    ByteWriter out;
    for (auto &item : items)
        WriteEntry(item, oemFileNames, out);
    const std::uint64_t directorySize = out.Size();
    const std::uint64_t count = items.Count();
    const std::uint64_t directoryEnd = directoryOffset + directorySize;

    // The test uses the directory's end rather than its start because the locator points at
    // directoryEnd, where the Zip64 record begins.
    if (directoryEnd >= kZip64Marker32 || count > kEntriesLimit16) {
        WriteZip64EndRecord(out, TZip64EndRecord{0, 0, count, count, directorySize, directoryOffset});
        WriteZip64Locator(out, TZip64Locator{0, directoryEnd, 1});
    }
    TZipEndRecord end;
    end.entriesOnDisk = end.totalEntries = count > kEntriesLimit16 ? kZip64Marker16 : std::uint16_t(count);
    end.directorySize = Fit32(directorySize);
    end.directoryOffset = Fit32(directoryOffset);
    end.commentLength = std::uint16_t(archiveComment.size());
    WriteEndRecord(out, end);
    out.Append(archiveComment);
    output.Append(out.Data());
}

} // namespace talvo::zip
