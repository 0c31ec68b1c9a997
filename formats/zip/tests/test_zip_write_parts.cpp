// The writer's parts: stored-name encoding, the Unicode name field, AES and
// classic encryption as the writer drives them.
#include "zip_test_support.h"

#include "zip/zip_aes_crypto.h"
#include "zip/zip_classic_crypto.h"
#include "zip/zip_names.h"

#include <gtest/gtest.h>

#include <set>

namespace talvo::zip::test {
namespace {

// Password used for both the AES and the classic headers below.
const std::string kPassword = "Secret123";

TEST(ZipWriteNames, StoredNameEncodings)
{
    struct Row {
        const char *name;
        std::uint16_t flags;
        bool oem;
        Bytes expected;
    };
    // Without the UTF-8 flag a name goes to code page 1252, and on to 850 when oem is set; a
    // character missing from a page it needs becomes '?'.
    const Row rows[] = {
        {"a/b.txt", 0, true, {'a', '/', 'b', '.', 't', 'x', 't'}},
        {"é", 0, true, {0x82}},  // 1252 0xE9, then 850 0x82
        {"é", 0, false, {0xE9}}, // ANSI only
        {"€", 0, true, {'?'}},   // in 1252, not in 850
        {"€", 0, false, {0x80}},
        {"ő", 0, true, {'?'}},             // in neither
        {"é", 0x0800, true, {0xC3, 0xA9}}, // UTF-8 names stay UTF-8
    };
    for (const auto &row : rows)
        EXPECT_EQ(EncodeStoredName(row.name, row.flags, row.oem), row.expected) << row.name;
}

TEST(ZipWriteNames, UnicodeFieldCountsUtf16UnitsAndReadsBack)
{
    const std::string name = "dossier/été \xF0\x9F\x98\x80.txt"; // one character beyond the BMP
    // The field is the signature, a 32-bit count of UTF-16 units, then the units at two bytes
    // each.
    const Bytes field = MakeUnicodeField(name);
    EXPECT_EQ(AsText(ByteSpan(field).first(4)), "NUCX");
    // "dossier/été " makes 12 characters, the emoji one and ".txt" four: 17 characters but 18
    // units, so the field is 8 + 36 = 44 bytes.
    EXPECT_EQ(ReadU32LE(&field[4]), 18u) << "17 characters, one of them a surrogate pair";
    EXPECT_EQ(field.size(), 8u + 2 * 18);
    EXPECT_EQ(ParseUnicodeField(field), name);
}

// Whatever the pieces the data are encrypted in, a reader decrypting in one
// go gets them back and the authentication code holds.
TEST(ZipWriteAes, AnyPieceSizeGivesAReadableEntry)
{
    Bytes plain(200000);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = Byte(i * 7 + i / 251);
    // Pieces of 1, 15 and 17 bytes fall off the 16-byte AES block boundary, 16 falls on it, and
    // 65536 leaves a short last piece out of 200000.
    for (const std::size_t piece :
         {std::size_t(1), std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(65536)}) {
        // Strengths 1 to 3 cover the three AES key sizes.
        for (const int strength : {1, 2, 3}) {
            TAESCryptoTransform writer(strength);
            const Bytes header = writer.StartEncryption(AsBytes(kPassword));
            Bytes data = plain;
            for (std::size_t at = 0; at < data.size(); at += piece)
                writer.EncryptBuffer(MutableByteSpan(data).subspan(at, std::min(piece, data.size() - at)));
            const auto code = writer.GetAuthenticationCode();

            TAESCryptoTransform reader(strength);
            ASSERT_TRUE(reader.ReadEncryptionHeader(header, AsBytes(kPassword)));
            // The reader decrypts the whole buffer in one call, however the writer split it.
            reader.DecryptBuffer(data);
            EXPECT_FALSE(reader.CheckAuthenticationCode(code)) << piece << " " << strength;
            EXPECT_TRUE(data == plain) << piece << " " << strength;
        }
    }
}

// The 2-byte verifier lets about one wrong password in 65,536 through.
TEST(ZipWriteAes, WrongPasswordsFailTheVerifier)
{
    TAESCryptoTransform writer(3);
    const Bytes header = writer.StartEncryption(AsBytes(kPassword));
    int passed = 0;
    // A wrong password passes only when its 2-byte verifier happens to match, so more than one
    // pass in 20 fails the test.
    for (int i = 0; i < 20; ++i) {
        TAESCryptoTransform reader(3);
        passed += reader.ReadEncryptionHeader(header, AsBytes("wrong" + std::to_string(i)));
    }
    EXPECT_LE(passed, 1);
    TAESCryptoTransform reader(3);
    EXPECT_TRUE(reader.ReadEncryptionHeader(header, AsBytes(kPassword)));
}

TEST(ZipWriteAes, SaltsDifferAndNeverHoldFF)
{
    std::set<Bytes> salts;
    std::size_t bytes = 0;
    for (int i = 0; i < 500; ++i) {
        TAESCryptoTransform writer(3);
        const Bytes header = writer.StartEncryption(AsBytes(kPassword));
        // At strength 3 the first 16 header bytes are the salt.
        const Bytes salt(header.begin(), header.begin() + 16);
        EXPECT_EQ(std::count(salt.begin(), salt.end(), Byte(0xFF)), 0);
        salts.insert(salt);
        bytes += salt.size();
    }
    // All 500 salts are distinct, and 500 × 16 = 8000 bytes were checked for 0xFF.
    EXPECT_EQ(salts.size(), 500u);
    EXPECT_EQ(bytes, 8000u);
}

TEST(ZipWriteClassic, HeaderEndsWithTheCrcAndDiffersEachTime)
{
    const std::uint32_t crc = 0xA1B2C3D4;
    ClassicKeys first, second;
    auto a = ClassicEncryptionHeader(AsBytes(kPassword), crc, first);
    const auto b = ClassicEncryptionHeader(AsBytes(kPassword), crc, second);
    EXPECT_NE(a, b) << "ten random bytes lead each header";
    ClassicKeys keys;
    // Decrypting with the same password yields the CRC's top byte 0xA1, and byte 10 is expected to
    // hold the next byte 0xB2, so the header closes on the CRC's two high bytes.
    EXPECT_EQ(ClassicDecryptHeader(AsBytes(kPassword), keys, a), 0xA1);
    EXPECT_EQ(a[10], 0xB2);
    // The keys after the header match the ones the writer ended with, so data decrypted from here
    // lines up with what was encrypted.
    EXPECT_EQ(keys.key0, first.key0);
    EXPECT_EQ(keys.key1, first.key1);
    EXPECT_EQ(keys.key2, first.key2);
}

} // namespace
} // namespace talvo::zip::test
