/*
 * Checks TCipher_Rijndael's feedback mode against a reference written over OpenSSL's AES-128,
 * against sample files, and between its software and AES-instruction paths. The parameterised
 * suites run each test once with ForceSoftware(true) and once with it false, and skip the second
 * run when the processor lacks AES instructions; TearDown clears the flag so it does not leak into
 * later tests. The cipher keeps its feedback register between EncodeBuffer and DecodeBuffer calls,
 * so most tests build a fresh cipher for each independent encode or decode.
 */
#include "cipher/cipher_rijndael.h"

#include "cipher/cipher_errors.h"
#include "cipher/ripemd.h"
#include "cipher/tests/test_support.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <random>

namespace talvo {
namespace {

using Block = std::array<Byte, 16>;

// Encrypts one block in ECB mode with padding off, so EncryptUpdate writes all 16 bytes and no
// final call is needed; on a failed call the EXPECT records the failure and the zeroed block is
// returned.
Block OpenSslAes128Encrypt(ByteSpan key, const Block &in)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
    Block out{};
    int written = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr), 1);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &written, in.data(), int(in.size())), 1);
    return out;
}

Block Xor(const Block &a, const Block &b)
{
    Block out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = a[i] ^ b[i];
    }
    return out;
}

// The feedback mode written out over OpenSSL's AES-128, as the format defines it.
Bytes ReferenceEncode(ByteSpan key, ByteSpan plain)
{
    // The register starts as E(all 0xFF); each whole block gives C = E(P ^ F) and then F ^= C; a
    // tail shorter than 16 bytes is XORed with the leading bytes of E(F). For 33 bytes that is two
    // whole blocks and one tail byte.
    Block allOnes;
    allOnes.fill(0xFF);
    Block feedback = OpenSslAes128Encrypt(key, allOnes);
    Bytes out;
    std::size_t offset = 0;
    for (; plain.size() - offset >= 16; offset += 16) {
        Block p;
        std::copy_n(plain.begin() + offset, 16, p.begin());
        const Block c = OpenSslAes128Encrypt(key, Xor(p, feedback));
        out.insert(out.end(), c.begin(), c.end());
        feedback = Xor(feedback, c);
    }
    const Block stream = OpenSslAes128Encrypt(key, feedback);
    for (std::size_t i = 0; offset + i < plain.size(); ++i) {
        out.push_back(plain[offset + i] ^ stream[i]);
    }
    return out;
}

Bytes Encode(TCipher_Rijndael &cipher, ByteSpan plain)
{
    Bytes out(plain.size());
    cipher.EncodeBuffer(plain, out);
    return out;
}

Bytes Decode(TCipher_Rijndael &cipher, ByteSpan data)
{
    Bytes out(data.size());
    cipher.DecodeBuffer(data, out);
    return out;
}

// Byte i is (i * 31 + 7) mod 256, so index 1 gives 38 and index 9 gives 30 after wrapping; the odd
// multiplier keeps neighbouring bytes distinct.
Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = Byte(i * 31 + 7);
    }
    return bytes;
}

ByteSpan PassPhrase()
{
    return AsBytes("Backup-PIN");
}

// Runs every test of a suite once per block implementation.
class CipherPaths : public testing::TestWithParam<bool> {
protected:
    // The parameter is the software flag: true forces the table-driven path, false selects the AES
    // instructions, which need processor support.
    void SetUp() override
    {
        if (!GetParam() && !TCipher_Rijndael::HardwareAvailable()) {
            GTEST_SKIP() << "the processor has no AES instructions";
        }
        TCipher_Rijndael::ForceSoftware(GetParam());
    }
    void TearDown() override { TCipher_Rijndael::ForceSoftware(false); }
};

std::string PathName(const testing::TestParamInfo<bool> &info)
{
    return info.param ? "software" : "aesni";
}

using RijndaelFeedbackMode = CipherPaths;

// The sizes cover empty input, tails alone, an exact block, a block plus one byte, several blocks
// and a large input with a 3-byte tail; a separate decoder is used because the encoder's register
// has already moved on.
TEST_P(RijndaelFeedbackMode, RipeMD128KeyIsAes128InFeedbackMode)
{
    const auto key = THash_RipeMD128(PassPhrase());
    for (const std::size_t size : {0U, 1U, 5U, 15U, 16U, 17U, 32U, 33U, 100U, 4096U + 3U}) {
        SCOPED_TRACE(size);
        const Bytes plain = Pattern(size);
        TCipher_Rijndael cipher(PassPhrase(), TKeyHash::RipeMD128);
        EXPECT_EQ(cipher.Rounds(), 10);
        const Bytes encoded = Encode(cipher, plain);
        EXPECT_EQ(encoded, ReferenceEncode(key, plain));

        TCipher_Rijndael decoder(PassPhrase(), TKeyHash::RipeMD128);
        EXPECT_EQ(Decode(decoder, encoded), plain);
    }
}

TEST_P(RijndaelFeedbackMode, FiveBytesUseTheTailRuleAlone)
{
    const Bytes key = test::Hex("000102030405060708090a0b0c0d0e0f");
    Block allOnes;
    allOnes.fill(0xFF);
    // Five bytes contain no whole block, so the output is the plaintext XORed with E(F0), where F0
    // is itself E(all 0xFF).
    const Block stream = OpenSslAes128Encrypt(key, OpenSslAes128Encrypt(key, allOnes));

    TCipher_Rijndael cipher({}, TKeyHash::RipeMD128);
    cipher.Init(key);
    const Bytes plain = test::Hex("48656c6c6f");
    const Bytes encoded = Encode(cipher, plain);
    ASSERT_EQ(encoded.size(), 5U);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(encoded[i], plain[i] ^ stream[i]) << i;
    }
}

// Two whole blocks, then one byte against E(F2) where F2 = F0 ^ C0 ^ C1.
TEST_P(RijndaelFeedbackMode, ThirtyThreeBytesAreTwoBlocksAndATailByte)
{
    const Bytes key = test::Hex("000102030405060708090a0b0c0d0e0f");
    Block allOnes;
    allOnes.fill(0xFF);
    const Block f0 = OpenSslAes128Encrypt(key, allOnes);

    TCipher_Rijndael cipher({}, TKeyHash::RipeMD128);
    cipher.Init(key);
    const Bytes plain = Pattern(33);
    const Bytes encoded = Encode(cipher, plain);

    Block c0, c1, p0, p1;
    std::copy_n(encoded.begin(), 16, c0.begin());
    std::copy_n(encoded.begin() + 16, 16, c1.begin());
    std::copy_n(plain.begin(), 16, p0.begin());
    std::copy_n(plain.begin() + 16, 16, p1.begin());
    EXPECT_EQ(c0, OpenSslAes128Encrypt(key, Xor(p0, f0)));
    const Block f1 = Xor(f0, c0);
    EXPECT_EQ(c1, OpenSslAes128Encrypt(key, Xor(p1, f1)));
    const Block f2 = Xor(f1, c1);
    EXPECT_EQ(encoded[32], plain[32] ^ OpenSslAes128Encrypt(key, f2)[0]);
}

TEST_P(RijndaelFeedbackMode, FeedbackCarriesOverBetweenCalls)
{
    // The 40 bytes are split as 16, 5, 16 and 3 below.
    const Bytes plain = Pattern(16 + 5 + 16 + 3);
    TCipher_Rijndael whole(PassPhrase());
    const Bytes expectedWholeBlocks = Encode(whole, ByteSpan(plain).first(32));

    // Whole blocks split over two calls give the one-call result.
    TCipher_Rijndael split(PassPhrase());
    Bytes splitOut = Encode(split, ByteSpan(plain).first(16));
    const Bytes second = Encode(split, ByteSpan(plain).subspan(16, 16));
    splitOut.insert(splitOut.end(), second.begin(), second.end());
    EXPECT_EQ(splitOut, expectedWholeBlocks);

    // A tail in the middle moves the register on; decoding the same pieces in
    // the same calls undoes it.
    const std::size_t pieces[] = {16, 5, 16, 3};
    TCipher_Rijndael encoder(PassPhrase());
    TCipher_Rijndael decoder(PassPhrase());
    TCipher_Rijndael oneCall(PassPhrase());
    const Bytes unsplit = Encode(oneCall, plain);
    std::size_t offset = 0;
    Bytes encodedPieces;
    for (const std::size_t size : pieces) {
        const ByteSpan piece = ByteSpan(plain).subspan(offset, size);
        const Bytes encoded = Encode(encoder, piece);
        EXPECT_EQ(Decode(decoder, encoded), Bytes(piece.begin(), piece.end())) << offset;
        encodedPieces.insert(encodedPieces.end(), encoded.begin(), encoded.end());
        offset += size;
    }
    // The pieced output differs from the one-call output after the 5-byte tail, yet the first 16
    // bytes match because no tail has been taken before the first whole block.
    EXPECT_NE(encodedPieces, unsplit);
    EXPECT_TRUE(std::equal(encodedPieces.begin(), encodedPieces.begin() + 16, unsplit.begin()));
}

TEST_P(RijndaelFeedbackMode, WorksInPlace)
{
    const Bytes plain = Pattern(77);
    TCipher_Rijndael reference(PassPhrase());
    const Bytes expected = Encode(reference, plain);

    Bytes buffer = plain;
    // Input and output are the same buffer; both directions must still give the expected result.
    TCipher_Rijndael encoder(PassPhrase());
    encoder.EncodeBuffer(buffer, buffer);
    EXPECT_EQ(buffer, expected);
    TCipher_Rijndael decoder(PassPhrase());
    decoder.DecodeBuffer(buffer, buffer);
    EXPECT_EQ(buffer, plain);
}

// Mode-0 payloads of sealed buffers and strings made by a separate
// implementation of the format (testdata/vectors/sealed-sample): the payload is
// the plaintext encoded by one fresh cipher.
struct SampleCase {
    const char *file;
    std::size_t payloadOffset;
    TKeyHash keyHash;
    const char *passPhraseHex;
    const char *plainHex;
};

// Every case uses the same hexadecimal pass phrase and only the bytes from payloadOffset onward;
// the four files cover both key hashes and lengths below, at and above one block.
const SampleCase kSampleCases[] = {
    {"buffers/buf_len5_m0_kh1.bin", 24, TKeyHash::RipeMD128, "4261636b75702d50494e", "01080f161d"},
    {"buffers/buf_len33_m0_kh1.bin", 24, TKeyHash::RipeMD128, "4261636b75702d50494e",
     "01080f161d242b323940474e555c636a71787f868d949ba2a9b0b7bec5ccd3dae1"},
    {"buffers/buf_len15_m0_kh2.bin", 24, TKeyHash::RipeMD256, "4261636b75702d50494e",
     "01080f161d242b323940474e555c63"},
    {"buffers/buf_len16_m0_kh2_nocrc.bin", 24, TKeyHash::RipeMD256, "4261636b75702d50494e",
     "01080f161d242b323940474e555c636a"},
};

using RijndaelSampleVectors = CipherPaths;

TEST_P(RijndaelSampleVectors, OpenAndRemakeMode0Payloads)
{
    for (const SampleCase &c : kSampleCases) {
        SCOPED_TRACE(c.file);
        const Bytes buffer = test::ReadFixture(std::filesystem::path("vectors/sealed-sample") / c.file);
        ASSERT_GT(buffer.size(), c.payloadOffset);
        const ByteSpan payload = ByteSpan(buffer).subspan(c.payloadOffset);
        const Bytes passPhrase = test::Hex(c.passPhraseHex);
        const Bytes plain = test::Hex(c.plainHex);

        // Decoding and encoding each get a fresh cipher, because the sample payload was made by
        // one fresh cipher.
        TCipher_Rijndael decoder(passPhrase, c.keyHash);
        EXPECT_EQ(Decode(decoder, payload), plain);
        TCipher_Rijndael encoder(passPhrase, c.keyHash);
        EXPECT_EQ(Encode(encoder, plain), Bytes(payload.begin(), payload.end()));
    }
}

// testing::Bool yields false then true, so PathName names the runs "aesni" and "software".
INSTANTIATE_TEST_SUITE_P(Paths, RijndaelFeedbackMode, testing::Bool(), PathName);
INSTANTIATE_TEST_SUITE_P(Paths, RijndaelSampleVectors, testing::Bool(), PathName);

TEST(RijndaelCipher, KeyHashChoosesTheKey)
{
    // A 16-byte RipeMD128 key gives 10 rounds and a 32-byte RipeMD256 key gives 14; the
    // constructor without a key hash uses RipeMD256.
    TCipher_Rijndael short128(PassPhrase(), TKeyHash::RipeMD128);
    TCipher_Rijndael long256(PassPhrase(), TKeyHash::RipeMD256);
    EXPECT_EQ(short128.Rounds(), 10);
    EXPECT_EQ(long256.Rounds(), 14);
    EXPECT_EQ(TCipher_Rijndael(PassPhrase()).KeyHash(), TKeyHash::RipeMD256);

    const Bytes plain = Pattern(64);
    const Bytes a = Encode(short128, plain);
    const Bytes b = Encode(long256, plain);
    int sameBytes = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sameBytes += a[i] == b[i];
    }
    // For unrelated outputs about one of the 64 bytes should match by chance, so fewer than 8
    // equal bytes is the bound.
    EXPECT_LT(sameBytes, 8) << "outputs under the two key hashes look related";
}

TEST(RijndaelCipher, UninitializedUseRaisesCodeThree)
{
    TCipher_Rijndael empty({});
    EXPECT_FALSE(empty.Initialized());

    TCipher_Rijndael wiped(PassPhrase());
    ASSERT_TRUE(wiped.Initialized());
    // Protect clears the key, so a cipher that was ready reports it is no longer initialized.
    wiped.Protect();
    EXPECT_FALSE(wiped.Initialized());

    for (TCipher_Rijndael *cipher : {&empty, &wiped}) {
        Bytes data = Pattern(20);
        for (const bool encode : {true, false}) {
            try {
                if (encode) {
                    cipher->EncodeBuffer(data, data);
                } else {
                    cipher->DecodeBuffer(data, data);
                }
                ADD_FAILURE() << "no exception";
            } catch (const ECipherException &e) {
                EXPECT_EQ(e.ErrorCode(), 3);
                EXPECT_STREQ(e.what(),
                             "TCipher_Rijndael is not initialized call Init() or InitKey() before.");
            }
        }
        // The exception comes before any byte is written, so the in-place buffer keeps its
        // original pattern.
        EXPECT_EQ(data, Pattern(20));
    }
}

TEST(RijndaelCipher, OverLongKeysAreCut)
{
    // A 40-byte key must behave exactly like its first 32 bytes, including the 14-round count.
    const Bytes longKey = Pattern(40);
    TCipher_Rijndael cut({});
    cut.Init(longKey);
    TCipher_Rijndael exact({});
    exact.Init(ByteSpan(longKey).first(32));
    EXPECT_EQ(cut.Rounds(), 14);
    EXPECT_EQ(Encode(cut, Pattern(50)), Encode(exact, Pattern(50)));
}

TEST(RijndaelCipher, RefusesMismatchedBuffers)
{
    TCipher_Rijndael cipher(PassPhrase());
    Bytes buffer = Pattern(48);
    // The first call has a shorter output; the second has equal sizes but an output shifted one
    // byte over the input, so partial overlap is refused while exact in-place use is accepted.
    EXPECT_THROW(cipher.EncodeBuffer(ByteSpan(buffer).first(32), MutableByteSpan(buffer).first(16)),
                 std::invalid_argument);
    EXPECT_THROW(cipher.DecodeBuffer(ByteSpan(buffer).first(32), MutableByteSpan(buffer).subspan(1, 32)),
                 std::invalid_argument);
}

// Software and AES instructions must agree on every length and both key
// sizes, in both directions.
TEST(RijndaelCipher, SoftwareAndAesInstructionsAgree)
{
    if (!TCipher_Rijndael::HardwareAvailable()) {
        GTEST_SKIP() << "the processor has no AES instructions";
    }
    // A fixed seed makes every generated key and input the same on each run, so a failing size can
    // be reproduced.
    std::mt19937 random(20261212);
    const auto randomBytes = [&random](std::size_t size) {
        Bytes bytes(size);
        std::generate(bytes.begin(), bytes.end(), [&random] { return Byte(random()); });
        return bytes;
    };
    // Each run builds a fresh cipher, so no feedback state carries from one comparison to the
    // next.
    const auto run = [](bool software, ByteSpan key, ByteSpan data, bool encode) {
        TCipher_Rijndael::ForceSoftware(software);
        TCipher_Rijndael cipher({});
        cipher.Init(key);
        Bytes out(data.size());
        if (encode) {
            cipher.EncodeBuffer(data, out);
        } else {
            cipher.DecodeBuffer(data, out);
        }
        return out;
    };
    for (const std::size_t keySize : {16U, 32U}) {
        for (std::size_t size = 0; size <= 200; ++size) {
            SCOPED_TRACE(testing::Message() << "key " << keySize << " size " << size);
            const Bytes key = randomBytes(keySize);
            const Bytes data = randomBytes(size);
            const Bytes encoded = run(true, key, data, true);
            EXPECT_EQ(run(false, key, data, true), encoded);
            EXPECT_EQ(run(true, key, data, false), run(false, key, data, false));
            EXPECT_EQ(run(false, key, encoded, false), data);
            EXPECT_EQ(run(true, key, encoded, false), data);
        }
    }
    // The flag is cleared at the end so the path chosen here does not leak into later tests.
    TCipher_Rijndael::ForceSoftware(false);
}

} // namespace
} // namespace talvo
