// The block transform of both implementations against FIPS-197 and OpenSSL.

#include "cipher/rijndael_block.h"
#include "cipher/rijndael_key_schedule.h"
#include "cipher/tests/test_support.h"

#include <gtest/gtest.h>

namespace talvo::rijndael {
namespace {

// Pairs a display name with a set of block functions; a null transforms pointer marks a path the
// processor cannot run.
struct Implementation {
    const char *name;
    const BlockTransforms *transforms;
};

// The AES-instruction entry is kept even when HardwareTransforms() returns null, so the same test
// names exist on every machine and SetUp skips the unusable ones.
std::vector<Implementation> Implementations()
{
    return {{"software", &kSoftwareTransforms}, {"aesni", HardwareTransforms()}};
}

class RijndaelBlock : public testing::TestWithParam<Implementation> {
protected:
    void SetUp() override
    {
        if (GetParam().transforms == nullptr) {
            GTEST_SKIP() << "the processor has no AES instructions";
        }
    }

    // Runs one block through encryptBlock with the encryption round keys and the round count set
    // by ExpandKey.
    Bytes Encrypt(const RoundKeys &keys, ByteSpan block) const
    {
        Bytes out(kBlockSize);
        GetParam().transforms->encryptBlock(keys.encrypt, keys.rounds, block.data(), out.data());
        return out;
    }

    // Mode 0 with a zero feedback register is the plain inverse cipher.
    Bytes Decrypt(const RoundKeys &keys, ByteSpan block) const
    {
        // The zeroed register means decodeBlocks applies only the inverse cipher to this single
        // block, with no XOR from earlier data.
        Bytes out(kBlockSize);
        Byte feedback[kBlockSize] = {};
        GetParam().transforms->decodeBlocks(keys.decrypt, keys.rounds, feedback, block.data(), out.data(), 1);
        return out;
    }
};

struct KnownAnswer {
    const char *what;
    const char *key;
    const char *plain;
    const char *cipher;
};

// FIPS-197 Appendix C.1 (AES-128) and C.2 (AES-192). C.3 does not apply: the
// 32-byte schedule here is the sealed one.
const KnownAnswer kFipsExamples[] = {
    {"C.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"C.2", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
};

TEST_P(RijndaelBlock, FipsAppendixCExamples)
{
    for (const KnownAnswer &example : kFipsExamples) {
        SCOPED_TRACE(example.what);
        // ExpandKey fills both the encryption and decryption keys and the round count from the key
        // length.
        RoundKeys keys;
        ExpandKey(test::Hex(example.key), keys);
        EXPECT_EQ(Encrypt(keys, test::Hex(example.plain)), test::Hex(example.cipher));
        EXPECT_EQ(Decrypt(keys, test::Hex(example.cipher)), test::Hex(example.plain));
    }
}

// testdata/cipher/make_fixtures.sh made the fixture with `openssl enc -aes-128-ecb -nopad`.
TEST_P(RijndaelBlock, MatchesOpenSslAes128BlockByBlock)
{
    const Bytes keyText = test::ReadFixture("cipher/aes128_ecb.key");
    const Bytes plain = test::ReadFixture("cipher/aes128_ecb.plain");
    const Bytes cipher = test::ReadFixture("cipher/aes128_ecb.cipher");
    ASSERT_EQ(plain.size(), 64U);
    ASSERT_EQ(cipher.size(), plain.size());

    RoundKeys keys;
    // The key file holds hexadecimal text; its first 32 characters give the 16-byte key, and any
    // trailing characters are ignored.
    ExpandKey(test::Hex(AsText(keyText).substr(0, 32)), keys);
    ASSERT_EQ(keys.rounds, 10);
    // The 64-byte fixture is checked as four independent blocks, in both directions.
    for (std::size_t offset = 0; offset < plain.size(); offset += kBlockSize) {
        SCOPED_TRACE(offset);
        const ByteSpan plainBlock(plain.data() + offset, kBlockSize);
        const ByteSpan cipherBlock(cipher.data() + offset, kBlockSize);
        EXPECT_EQ(Encrypt(keys, plainBlock), Bytes(cipherBlock.begin(), cipherBlock.end()));
        EXPECT_EQ(Decrypt(keys, cipherBlock), Bytes(plainBlock.begin(), plainBlock.end()));
    }
}

// Each instantiation is named after its implementation, so results read as "software" or "aesni".
INSTANTIATE_TEST_SUITE_P(Both, RijndaelBlock, testing::ValuesIn(Implementations()),
                         [](const testing::TestParamInfo<Implementation> &info) { return info.param.name; });

} // namespace
} // namespace talvo::rijndael
