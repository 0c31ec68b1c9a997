/*
 * Tests the sealed buffer format end to end: sealing and opening in every mode, with or without a
 * CRC or a pass phrase, the exact bytes of a stored buffer, the CRC rule, and how opening treats
 * forged headers and damaged payloads. Helpers build deterministic inputs, either random bytes or
 * repetitive text. They also seal and open with the test expectations built in, and forge buffers
 * from a SealHeader whose fields need not match the payload. The sealing code never writes such
 * forged headers, so forging is how the tests probe the length checks, the decompression limit and
 * the block bounds.
 */
#include "sealed/sealed_buffer.h"

#include "sealed/seal_error.h"
#include "sealed/seal_header.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace talvo {
namespace {

// The same seed always gives the same bytes, so failures reproduce; each byte is one generator
// output converted to Byte.
Bytes Random(std::size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto &b : out)
        b = Byte(rng());
    return out;
}

// Repetitive text that compresses well: byte i is words[(i*7 + i/13) mod the string's length], so
// the chosen position also moves by one every 13 bytes.
Bytes Text(std::size_t size)
{
    static const std::string words = "sauvegarde version fichier donn\xe9""es backup delta r\xe9pertoire ";
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = Byte(words[(i * 7 + i / 13) % words.size()]);
    return out;
}

// A failed seal is recorded as a test failure, and the output is still returned so the test can go
// on.
Bytes Seal(ByteSpan plain, int mode, bool noCRC, std::string_view pass = "", TKeyHash keyHash = kDefaultKeyHash)
{
    Bytes sealed;
    EXPECT_TRUE(SealCompressAndEncryptBuffer(plain, sealed, AsBytes(pass), mode, noCRC, keyHash));
    return sealed;
}

// Returns nullopt when opening reports false, and checks along the way that a failed open leaves
// the output empty; exceptions from the opener go straight to the test.
std::optional<Bytes> Open(ByteSpan sealed, std::string_view pass = "", TKeyHash keyHash = kDefaultKeyHash)
{
    Bytes plain;
    if (!SealDecompressAndDecryptBuffer(sealed, plain, AsBytes(pass), keyHash)) {
        EXPECT_TRUE(plain.empty());
        return std::nullopt;
    }
    return plain;
}

// A sealed buffer from raw header fields and payload, for headers that lie.
Bytes Forge(SealHeader header, ByteSpan payload, std::size_t extra = 0)
{
    // The header's extra length must match the zero-filled gap that the next line leaves between
    // the header and the payload.
    header.extraLength = std::uint32_t(extra);
    Bytes out(kSealHeaderSize + extra);
    header.WriteTo(out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A plain zlib stream at level 6, made by zlib itself and not by the sealing code, to feed in as a
// mode 2 payload.
Bytes ZlibStream(ByteSpan data)
{
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), uLong(data.size()), 6), Z_OK);
    out.resize(size);
    return out;
}

TEST(SealedBuffer, StoredAbcIsTheHeaderFollowedByTheData)
{
    const Bytes abc = {'a', 'b', 'c'};
    // Mode 0 without a CRC is the magic, 3 at offset 4 and 3 at offset 8 (little-endian), sixteen
    // zero bytes, then the data unchanged.
    const Bytes expected = {'A', 'A', 'C', 'S', 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
                            0,   0,   0,   0,   0, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(Seal(abc, 0, true), expected);

    Bytes withCrc = expected;
    // With a CRC, bytes 12 to 15 hold the CRC of "abc" (0xCA6598D0, checked in the next test)
    // little-endian, and byte 17 becomes 1.
    withCrc[12] = 0xD0, withCrc[13] = 0x98, withCrc[14] = 0x65, withCrc[15] = 0xCA, withCrc[17] = 1;
    EXPECT_EQ(Seal(abc, 0, false), withCrc);
}

TEST(SealedBuffer, CrcIsTheReflectedTableWithoutInversions)
{
    // The CRC starts at 0 with no final inversion, and an empty span returns the start value
    // unchanged.
    EXPECT_EQ(SealUpdateCrc32(0, AsBytes("abc")), 0xCA6598D0u);
    EXPECT_EQ(SealUpdateCrc32(0x1234, {}), 0x1234u);

    // Bitwise reference of the same rule, and chaining across pieces.
    const Bytes data = Random(1000, 1);
    std::uint32_t reference = 0;
    // The reference shifts right once per bit and XORs in the reflected polynomial when the low
    // bit was set; 0u - (reference & 1) is all ones or zero, which picks the polynomial without a
    // branch.
    for (Byte b : data) {
        reference ^= b;
        for (int k = 0; k < 8; ++k)
            reference = (reference >> 1) ^ (0xEDB88320u & (0u - (reference & 1)));
    }
    EXPECT_EQ(SealUpdateCrc32(0, data), reference);
    // Passing the CRC of the first 333 bytes as the start for the rest must give the CRC of the
    // whole buffer, so a CRC can be built up piece by piece.
    EXPECT_EQ(SealUpdateCrc32(SealUpdateCrc32(0, ByteSpan(data).first(333)), ByteSpan(data).subspan(333)), reference);
}

TEST(SealedBuffer, EveryModeRoundTripsEncryptedOrNotWithOrWithoutCrc)
{
    // Sizes 1, 15, 16 and 33 sit around multiples of 16; the large inputs are compressible text,
    // incompressible random bytes and all zeros.
    const std::vector<Bytes> inputs = {Bytes{'x'}, Random(15, 2), Random(16, 3), Random(33, 4), Text(100000),
                                       Random(70000, 5), Bytes(300000, 0)};
    for (int mode : {0, 1, 2, 5, 7, 8, 9}) {
        for (const auto &plain : inputs) {
            for (bool noCRC : {false, true}) {
                for (std::string_view pass : {"", "Backup-PIN"}) {
                    SCOPED_TRACE("mode " + std::to_string(mode) + ", size " + std::to_string(plain.size()) +
                                 (noCRC ? ", no CRC" : ", CRC") + (pass.empty() ? ", plain" : ", encrypted"));
                    const Bytes sealed = Seal(plain, mode, noCRC, pass);
                    const auto header = SealHeader::Parse(sealed);
                    ASSERT_TRUE(header);
                    EXPECT_EQ(header->mode, mode);
                    EXPECT_EQ(header->encrypted, !pass.empty());
                    // The key hash record is 0 when unencrypted and 2 for the default key hash.
                    EXPECT_EQ(header->keyHashId, pass.empty() ? 0 : 2);
                    EXPECT_EQ(SealIsEncryptedBuffer(sealed), !pass.empty());
                    EXPECT_EQ(Open(sealed, pass), plain);
                }
            }
        }
    }
}

TEST(SealedBuffer, KeyHashDecidesTheKeyAndTheHeaderByteIsOnlyARecord)
{
    const Bytes plain = Text(500);
    const Bytes sealed128 = Seal(plain, 0, true, "pin", TKeyHash::RipeMD128);
    // Header byte 19 records RipeMD128 as 1, but opening uses the key hash argument it is given,
    // not this byte.
    EXPECT_EQ(sealed128[19], 1);
    EXPECT_EQ(Open(sealed128, "pin", TKeyHash::RipeMD128), plain);

    // Mode 0 without CRC cannot tell: the wrong key gives scrambled bytes of the right length.
    const auto scrambled = Open(sealed128, "pin", TKeyHash::RipeMD256);
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(scrambled->size(), plain.size());
    EXPECT_NE(*scrambled, plain);

    // A CRC or a compressing mode catches the wrong key.
    EXPECT_FALSE(Open(Seal(plain, 0, false, "pin", TKeyHash::RipeMD256), "pin", TKeyHash::RipeMD128));
    EXPECT_FALSE(Open(Seal(plain, 1, true, "pin", TKeyHash::RipeMD256), "pin", TKeyHash::RipeMD128));
    // A compressing mode also catches a pass phrase that differs only in case.
    EXPECT_FALSE(Open(Seal(plain, 8, true, "pin"), "PIN"));
}

TEST(SealedBuffer, RefusesWhatCannotBeSealed)
{
    Bytes sealed = {1, 2, 3};
    // Empty input is refused, and the output, which held three bytes, is cleared.
    EXPECT_FALSE(SealCompressAndEncryptBuffer({}, sealed, AsBytes("pin"), 0, false));
    EXPECT_TRUE(sealed.empty());
    // Sealing refuses modes 10 and -1.
    EXPECT_FALSE(SealCompressAndEncryptBuffer(AsBytes("abc"), sealed, AsBytes("pin"), 10, false));
    EXPECT_FALSE(SealCompressAndEncryptBuffer(AsBytes("abc"), sealed, AsBytes("pin"), -1, false));
}

TEST(SealedBuffer, HeaderLengthsAreCheckedBeforeUse)
{
    const Bytes abc = {'a', 'b', 'c'};
    SealHeader header;
    header.packedSize = 3;
    header.uncompressedSize = 3;

    // The extra bytes are skipped: the payload starts at 24 + extra.
    EXPECT_EQ(Open(Forge(header, abc, 5)), abc);

    // 27 bytes with packed 3 and extra 1 would need 28.
    Bytes cut = Forge(header, abc, 1);
    cut.pop_back();
    // The inner catch checks the message and rethrows so that EXPECT_THROW still sees ESealError:
    // a length mismatch throws instead of returning false.
    EXPECT_THROW(
        {
            try {
                Open(cut);
            } catch (const ESealError &e) {
                EXPECT_STREQ(e.what(), kSealLengthMessage);
                throw;
            }
        },
        ESealError);

    // A sum that wraps in 32 bits onto the real length is still a mismatch.
    SealHeader wrapping = header;
    wrapping.packedSize = 0xFFFFFFF0u;
    Bytes wrapped = Forge(wrapping, abc);
    WriteU32LE(wrapped.data() + 20, 0x13u); // 24 + 0x13 + 0xFFFFFFF0 = 27 mod 2^32
    // Opening has to compare lengths without 32-bit wraparound, so a sum that matches only modulo
    // 2^32 still raises ESealError.
    EXPECT_THROW(Open(wrapped), ESealError);

    // Too short for a header, or another magic: false, nothing raised.
    EXPECT_FALSE(Open(AsBytes("AACS")));
    EXPECT_FALSE(Open({}));
    Bytes badMagic = Forge(header, abc);
    // Changing one magic byte means the buffer is not treated as a sealed buffer at all.
    badMagic[3] = 'T';
    EXPECT_FALSE(Open(badMagic));
}

// One forged zlib buffer: the uncompressed size its header claims, and whether opening should
// succeed.
struct LyingCase {
    const char *what;
    int mode;
    std::uint32_t claimedSize;
    bool opens;
};

TEST(SealedBuffer, DecompressionStaysWithinTheClaimedSize)
{
    const Bytes plain = Text(5000);
    const Bytes zlib = ZlibStream(plain);
    // The claimed size bounds the output: a stream holding 5000 bytes fails under a claim of 4999,
    // opens under the largest claim, and fails under a claim of 0.
    const LyingCase cases[] = {
        {"zlib, exact size", 2, 5000, true},
        {"zlib, header claims less than the stream holds", 2, 4999, false},
        {"zlib, header claims far more: output follows the stream", 2, 0xFFFFFFFFu, true},
        {"zlib, header claims nothing", 2, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SealHeader header;
        // Mode 2 here is the zlib codec, so the foreign stream serves as the payload.
        header.mode = std::uint8_t(c.mode);
        header.packedSize = std::uint32_t(zlib.size());
        header.uncompressedSize = c.claimedSize;
        const auto opened = Open(Forge(header, zlib));
        EXPECT_EQ(opened.has_value(), c.opens);
        if (opened) {
            EXPECT_EQ(*opened, plain);
        }
    }
}

TEST(SealedBuffer, DamagedPayloadsAreRefusedNotFollowed)
{
    const Bytes plain = Text(20000);
    // The compressing modes from the round-trip test.
    for (int mode : {1, 2, 5, 7, 8, 9}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const Bytes sealed = Seal(plain, mode, true);
        const auto header = SealHeader::Parse(sealed);

        // A payload cut short, with the header made to agree with its length.
        Bytes truncated(sealed.begin(), sealed.end() - 10);
        // Bytes 4 to 7 hold the packed size; lowering it by 10 keeps the length check satisfied,
        // so only the codec can notice the cut stream.
        WriteU32LE(truncated.data() + 4, header->packedSize - 10);
        EXPECT_FALSE(Open(truncated));

        // One flipped byte in the stream: the codec's own check or the CRC catches it.
        Bytes flipped = Seal(plain, mode, false);
        flipped[flipped.size() / 2] ^= 0x55;
        EXPECT_FALSE(Open(flipped));
    }
}

TEST(SealedBuffer, PpmPayloadBlocksMustLieInsideThePayload)
{
    SealHeader header;
    header.mode = 6;
    header.uncompressedSize = 10;
    // Three forged mode 6 payloads, each claiming 10 output bytes, must be refused rather than
    // read beyond their own end.
    for (const Bytes &payload : {Bytes{10, 0, 0}, Bytes{10, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 2},
                                 Bytes{10, 0, 0, 0, 2, 0, 0}}) {
        header.packedSize = std::uint32_t(payload.size());
        EXPECT_FALSE(Open(Forge(header, payload)));
    }
}

TEST(SealedBuffer, EncryptedBufferNeedsAPassPhrase)
{
    const Bytes sealed = Seal(Text(100), 2, false, "pin");
    // An empty pass phrase on an encrypted buffer gives false, not scrambled bytes.
    EXPECT_FALSE(Open(sealed, ""));
    EXPECT_EQ(Open(sealed, "pin"), Text(100));
}

TEST(SealedBuffer, BlockSizesFollowTheModes)
{
    const std::uint32_t KiB = 1024, MiB = 1024 * KiB;
    // Indexed by modes 0 to 10; mode 10 has a block size even though sealing refuses it.
    const std::uint32_t expected[] = {MiB, 512 * KiB, MiB, MiB, 1536 * KiB, 1536 * KiB, 512 * KiB,
                                      512 * KiB, MiB, 1536 * KiB, MiB};
    for (int mode = 0; mode <= 10; ++mode)
        EXPECT_EQ(SealBlockSize(mode), expected[mode]) << "mode " << mode;
}

} // namespace
} // namespace talvo
