// The bytes the writer lays down for one entry: local header, name and extra
// fields, encryption header, data and authentication code, central entry,
// end record. Sources are the program's case: one file, added by its name.
#include "zip_test_support.h"

#include "zip/zip_aes_crypto.h"
#include "zip/zip_classic_crypto.h"
#include "zip/zip_crc.h"
#include "zip/zip_records.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace talvo::zip::test {
namespace {

// The same password is used for every encrypted layout case.
const std::string kPassword = "Secret123";
// Ten bytes, so sizes and CRCs in the headers can be compared with a known length.
const Bytes kTen = {'t', 'e', 'n', ' ', 'b', 'y', 't', 'e', 's', '\n'};

struct Entry {
    TZipLocalHeader local;
    std::string localName;
    Bytes localExtra;
    Bytes data; // everything between the local record and the next record
    TDirItem central;
    Bytes centralExtra;
    TZipEndRecord end;
};

// The archive's single entry, parsed with the reader's own record readers.
Entry ParseSingleEntry(const Bytes &archive)
{
    // Reads the local header and its name and extra fields, then the end record, then the one
    // central entry the end record points to.
    Entry e;
    ByteCursor cursor(archive);
    EXPECT_EQ(cursor.ReadU32(), kLocalHeaderSignature);
    e.local = ReadLocalHeader(cursor);
    e.localName = std::string(AsText(cursor.Take(e.local.nameLength)));
    const auto localExtra = cursor.Take(e.local.extraLength);
    e.localExtra.assign(localExtra.begin(), localExtra.end());
    const std::size_t dataStart = cursor.Position();
    // The end record is taken from the last kEndRecordSize bytes, which holds only while the
    // archive has no comment; the first test checks that commentLength is 0.
    ByteCursor endCursor(ByteSpan(archive).last(kEndRecordSize));
    EXPECT_EQ(endCursor.ReadU32(), kEndRecordSignature);
    e.end = ReadEndRecord(endCursor);
    e.data.assign(archive.begin() + std::ptrdiff_t(dataStart),
                  archive.begin() + std::ptrdiff_t(e.end.directoryOffset));
    ByteCursor central(ByteSpan(archive).subspan(e.end.directoryOffset));
    ReadCentralFixedPart(central, e.central);
    central.Skip(e.central.nameLength);
    const auto centralExtra = central.Take(e.central.extraLength);
    e.centralExtra.assign(centralExtra.begin(), centralExtra.end());
    // The single central entry must fill the directory exactly, which shows that there is just one
    // entry.
    EXPECT_EQ(central.Position(), e.end.directorySize);
    return e;
}

Bytes Field(std::uint16_t id, const Bytes &data)
{
    // Sized once and filled: no growth by insert, which GCC 12 at -O3 misreads
    // as writing past the four header bytes.
    Bytes out(4 + data.size());
    // The id and the data length are written little-endian; for example, id 1 with 8 data bytes
    // starts 01 00 08 00.
    out[0] = Byte(id);
    out[1] = Byte(id >> 8);
    out[2] = Byte(data.size());
    out[3] = Byte(data.size() >> 8);
    std::copy(data.begin(), data.end(), out.begin() + 4);
    return out;
}

Bytes UnicodeField(const std::string &asciiName)
{
    // The tag and the name length are followed by each name character paired with a zero byte,
    // which matches the name only for ASCII names of fewer than 256 characters; "ten.txt" gives 22
    // data bytes and a 26-byte field.
    Bytes data = {'N', 'U', 'C', 'X', Byte(asciiName.size()), 0, 0, 0};
    for (const char c : asciiName)
        data.insert(data.end(), {Byte(c), 0});
    return Field(kExtraUnicodeName, data);
}

Bytes RawInflate(ByteSpan data, std::size_t expected)
{
    // The output has one byte more than expected, so a stream that inflates to too much data
    // either fails Z_FINISH or ends at the wrong length.
    Bytes out(expected + 1);
    z_stream z{};
    // Negative window bits make zlib read raw deflate data with no header or trailer.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = const_cast<Byte *>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the deflate stream";
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return out;
}

std::uint32_t Crc(ByteSpan data)
{
    // Starts from all ones and complements the result, the usual ZIP CRC-32; an empty span gives
    // 0.
    return ~ZipCrc32Update(0xFFFFFFFF, data);
}

// Defaults to no password, which leaves the method unused.
AddSettings Mode(int mode, const std::string &password = "",
                 TZipCryptoAlgorithm method = TZipCryptoAlgorithm::caPkzipClassic)
{
    AddSettings settings;
    settings.compressionMode = mode;
    settings.password = password;
    settings.method = method;
    return settings;
}

Entry WriteAndParse(const Bytes &content, const AddSettings &settings, const char *name = "ten.txt")
{
    // The scratch folder is removed when this returns; only the parsed entry is kept.
    ScratchDir dir;
    WriteAll(dir / name, content);
    const auto run = AddLikeService(dir / "a.zip", dir / name, settings);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.archiveError, 0);
    return ParseSingleEntry(ReadAll(dir / "a.zip"));
}

TEST(ZipAddLayout, TenByteTextFileAtModeNine)
{
    const auto e = WriteAndParse(kTen, Mode(9));
    // Version 20, no flags and method 8 (deflate) are what a plain deflated entry declares.
    EXPECT_EQ(e.local.versionNeeded, 20);
    EXPECT_EQ(e.local.flags, 0);
    EXPECT_EQ(e.local.method, 8);
    EXPECT_EQ(e.local.crc32, Crc(kTen));
    EXPECT_EQ(e.local.uncompressedSize, 10u);
    EXPECT_EQ(e.local.compressedSize, e.data.size());
    EXPECT_EQ(e.localName, "ten.txt");
    EXPECT_EQ(e.localExtra, UnicodeField("ten.txt"));
    EXPECT_EQ(RawInflate(e.data, kTen.size()), kTen) << "raw deflate: no zlib header or trailer";

    EXPECT_EQ(e.central.versionMadeBy, 20);
    EXPECT_EQ(e.central.versionNeeded, 20);
    EXPECT_EQ(e.central.method, 8);
    EXPECT_EQ(e.central.crc32, e.local.crc32);
    EXPECT_EQ(e.central.compressedSize32, e.local.compressedSize);
    EXPECT_EQ(e.central.uncompressedSize32, 10u);
    EXPECT_EQ(e.central.externalAttributes, kAttributeArchive);
    // The single entry is the first record, so its local header sits at offset 0.
    EXPECT_EQ(e.central.localHeaderOffset32, 0u);
    EXPECT_EQ(e.centralExtra, UnicodeField("ten.txt"));
    EXPECT_EQ(e.central.time, e.local.time);
    EXPECT_EQ(e.central.date, e.local.date);

    EXPECT_EQ(e.end.totalEntries, 1);
    EXPECT_EQ(e.end.entriesOnDisk, 1);
    EXPECT_EQ(e.end.commentLength, 0);
}

// Stored sources, and empty ones whatever the mode, are copied as they are.
TEST(ZipAddLayout, ModeZeroAndEmptySourcesAreStored)
{
    const auto stored = WriteAndParse(kTen, Mode(0));
    EXPECT_EQ(stored.local.method, 0);
    EXPECT_EQ(stored.central.method, 0);
    EXPECT_EQ(stored.data, kTen);

    // Mode 9 with an empty source still gives method 0, with zero sizes and a zero CRC.
    const auto empty = WriteAndParse({}, Mode(9));
    EXPECT_EQ(empty.local.method, 0);
    EXPECT_EQ(empty.central.method, 0);
    EXPECT_EQ(empty.local.compressedSize, 0u);
    EXPECT_EQ(empty.central.uncompressedSize32, 0u);
    EXPECT_EQ(empty.local.crc32, 0u);
    EXPECT_TRUE(empty.data.empty());
}

TEST(ZipAddLayout, ClassicHeaderCarriesTheCrcAndPrecedesTheData)
{
    const auto e = WriteAndParse(kTen, Mode(9, kPassword, TZipCryptoAlgorithm::caPkzipClassic));
    EXPECT_EQ(e.local.flags & kFlagEncrypted, kFlagEncrypted);
    EXPECT_EQ(e.central.flags, e.local.flags);
    EXPECT_EQ(e.local.method, 8);
    EXPECT_EQ(e.local.compressedSize, e.data.size());
    Bytes data = e.data;
    ClassicKeys keys;
    const auto header = MutableByteSpan(data).first(kClassicHeaderSize);
    // The header must be decrypted first: it advances keys, which then decrypt the body. Its last
    // byte, which ClassicDecryptHeader returns, and the byte before it must equal the CRC's top
    // two bytes.
    EXPECT_EQ(ClassicDecryptHeader(AsBytes(kPassword), keys, header), Byte(e.local.crc32 >> 24));
    EXPECT_EQ(header[10], Byte(e.local.crc32 >> 16));
    const auto body = MutableByteSpan(data).subspan(kClassicHeaderSize);
    ClassicDecryptBuffer(body, keys);
    EXPECT_EQ(RawInflate(body, kTen.size()), kTen) << "compressed size = deflated size + 12";
}

// strength is the AES extra field's key-size code, and saltSize is the salt length for that key
// size.
struct AesCase {
    TZipCryptoAlgorithm method;
    std::uint8_t strength;
    std::size_t saltSize;
};

class ZipAddAesLayout : public testing::TestWithParam<AesCase> {};

TEST_P(ZipAddAesLayout, SaltVerifierDataAndCodeUnderMethod99)
{
    const auto e = WriteAndParse(kTen, Mode(9, kPassword, GetParam().method));
    // The AES field holds vendor version 2, the vendor id "AE", the strength code and the real
    // compression method, 8; it follows the Unicode field in both headers.
    const Bytes aesField = Field(kExtraAes, {2, 0, 'A', 'E', GetParam().strength, 8, 0});
    Bytes expectedExtra = UnicodeField("ten.txt");
    expectedExtra.insert(expectedExtra.end(), aesField.begin(), aesField.end());
    EXPECT_EQ(e.local.method, kAesMethod);
    EXPECT_EQ(e.central.method, kAesMethod);
    EXPECT_EQ(e.localExtra, expectedExtra);
    EXPECT_EQ(e.centralExtra, expectedExtra);
    EXPECT_EQ(e.local.crc32, Crc(kTen)) << "the CRC is kept although the field says AE-2";
    EXPECT_EQ(e.local.compressedSize, e.data.size());

    TAESCryptoTransform aes(GetParam().strength);
    // The encryption header is the salt followed by a two-byte password verifier.
    ASSERT_EQ(aes.GetEncryptionHeaderSize(), GetParam().saltSize + 2);
    const std::size_t headerSize = aes.GetEncryptionHeaderSize();
    ASSERT_GT(e.data.size(), headerSize + kAesAuthenticationCodeSize);
    Bytes data = e.data;
    const auto salt = ByteSpan(data).first(GetParam().saltSize);
    EXPECT_EQ(std::count(salt.begin(), salt.end(), Byte(0xFF)), 0);
    // ReadEncryptionHeader derives the keys from the salt and checks the verifier, so it must run
    // before DecryptBuffer.
    ASSERT_TRUE(aes.ReadEncryptionHeader(ByteSpan(data).first(headerSize), AsBytes(kPassword)));
    // The body lies between the encryption header and the trailing authentication code.
    const auto body =
        MutableByteSpan(data).subspan(headerSize, data.size() - headerSize - kAesAuthenticationCodeSize);
    aes.DecryptBuffer(body);
    EXPECT_FALSE(aes.CheckAuthenticationCode(ByteSpan(data).last(kAesAuthenticationCodeSize)));
    EXPECT_EQ(RawInflate(body, kTen.size()), kTen);
}

// An empty source keeps method 99 and declares "stored" under the encryption.
TEST_P(ZipAddAesLayout, EmptySourceKeepsTheAesMethod)
{
    const auto e = WriteAndParse({}, Mode(9, kPassword, GetParam().method));
    EXPECT_EQ(e.local.method, kAesMethod);
    EXPECT_EQ(e.central.method, kAesMethod);
    // For an empty source the field names method 0, and data holds only the salt, the verifier and
    // the code.
    const Bytes aesField = Field(kExtraAes, {2, 0, 'A', 'E', GetParam().strength, 0, 0});
    EXPECT_TRUE(std::search(e.centralExtra.begin(), e.centralExtra.end(), aesField.begin(), aesField.end()) !=
                e.centralExtra.end());
    EXPECT_EQ(e.data.size(), GetParam().saltSize + 2 + kAesAuthenticationCodeSize);
}

// Strength codes 1, 2 and 3 go with salts of 8, 12 and 16 bytes.
INSTANTIATE_TEST_SUITE_P(KeySizes, ZipAddAesLayout,
                         testing::Values(AesCase{TZipCryptoAlgorithm::caAES_128, 1, 8},
                                         AesCase{TZipCryptoAlgorithm::caAES_192, 2, 12},
                                         AesCase{TZipCryptoAlgorithm::caAES_256, 3, 16}));

// Zip64 forced: markers in the fixed fields, the values in Zip64 fields of
// both headers, version 45.
TEST(ZipAddLayout, Zip64AlwaysPutsEveryValueInZip64Fields)
{
    AddSettings settings = Mode(9);
    settings.zip64 = TZip64Mode::zmAlways;
    const auto e = WriteAndParse(kTen, settings);
    // Zip64 fields need version 45 in both headers.
    EXPECT_EQ(e.local.versionNeeded, 45);
    EXPECT_EQ(e.central.versionNeeded, 45);
    EXPECT_EQ(e.local.compressedSize, kZip64Marker32);
    EXPECT_EQ(e.local.uncompressedSize, kZip64Marker32);
    EXPECT_EQ(e.central.compressedSize32, kZip64Marker32);
    EXPECT_EQ(e.central.uncompressedSize32, kZip64Marker32);
    EXPECT_EQ(e.central.localHeaderOffset32, kZip64Marker32);
    TDirItem local;
    // The markers are set by hand because the local header has no TDirItem of its own, and
    // ApplyExtraFields reads a Zip64 value only for a field that holds the marker.
    local.uncompressedSize32 = local.compressedSize32 = kZip64Marker32;
    ApplyExtraFields(e.localExtra, local);
    EXPECT_EQ(local.uncompressedSize64, 10u);
    EXPECT_EQ(local.compressedSize64, e.data.size());
    TDirItem central = e.central;
    ApplyExtraFields(e.centralExtra, central);
    EXPECT_EQ(central.UncompressedSize(), 10u);
    EXPECT_EQ(central.CompressedSize(), e.data.size());
    // The central entry keeps its markers from the record, so the sizes and the offset 0 come out
    // of its Zip64 field.
    EXPECT_EQ(central.LocalHeaderOffset(), 0u);
}

TEST(ZipAddLayout, AccentedNameIsOemInTheHeaderAndExactInTheUnicodeField)
{
    const auto e = WriteAndParse(kTen, Mode(9), "café.txt");
    // The header name holds the accented letter as a single OEM byte, while the Unicode field
    // carries the exact UTF-8 name.
    EXPECT_EQ(e.localName, std::string("caf\x82.txt"));
    TDirItem item;
    ApplyExtraFields(e.centralExtra, item);
    EXPECT_EQ(item.name, "café.txt");
    // Bit 11 is the flag that marks a name as UTF-8; it stays clear because the header name is not
    // UTF-8.
    EXPECT_EQ(e.central.flags & 0x0800, 0) << "bit 11 is never set";
}

} // namespace
} // namespace talvo::zip::test
