// The sealed key schedule against FIPS-197's AES-256 expansion.

#include "cipher/rijndael_block.h"
#include "cipher/rijndael_key_schedule.h"
#include "cipher/rijndael_tables.h"
#include "cipher/tests/test_support.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

namespace talvo::rijndael {
namespace {

constexpr std::size_t kAes256Words = 60;

Bytes Key256()
{
    return test::Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
}

std::uint32_t ReadWord(const Byte *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint32_t SubWord(std::uint32_t w)
{
    return Column(kSBox[w >> 24], kSBox[(w >> 16) & 0xFF], kSBox[(w >> 8) & 0xFF], kSBox[w & 0xFF]);
}

// FIPS-197 KeyExpansion for Nk = 8, written as the standard's pseudo-code.
std::array<std::uint32_t, kAes256Words> FipsAes256Words(ByteSpan key)
{
    std::array<std::uint32_t, kAes256Words> w{};
    for (std::size_t i = 0; i < 8; ++i) {
        w[i] = ReadWord(key.data() + 4 * i);
    }
    Byte rcon = 1;
    for (std::size_t i = 8; i < kAes256Words; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % 8 == 0) {
            temp = SubWord(temp << 8 | temp >> 24) ^ std::uint32_t(rcon) << 24;
            rcon = Xtime(rcon);
        } else if (i % 8 == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - 8] ^ temp;
    }
    return w;
}

Bytes OpenSslAes256Encrypt(ByteSpan key, ByteSpan block)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
    Bytes out(block.size());
    int written = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr), 1);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &written, block.data(), int(block.size())), 1);
    return out;
}

TEST(RijndaelKeySchedule, RoundsFollowKeySize)
{
    const std::pair<std::size_t, int> cases[] = {{0, 10}, {16, 10}, {17, 12}, {24, 12}, {25, 14}, {32, 14}};
    for (const auto &[size, rounds] : cases) {
        EXPECT_EQ(RoundsForKeySize(size), rounds) << size;
    }
}

// The reference expansion is checked through OpenSSL first, so that the
// comparison below rests on FIPS-197 and not on this file's reading of it.
TEST(RijndaelKeySchedule, ReferenceAes256ExpansionMatchesOpenSsl)
{
    const auto words = FipsAes256Words(Key256());
    RoundKeys fips;
    fips.rounds = 14;
    for (std::size_t i = 0; i < kAes256Words; ++i) {
        fips.encrypt[4 * i] = Byte(words[i] >> 24);
        fips.encrypt[4 * i + 1] = Byte(words[i] >> 16);
        fips.encrypt[4 * i + 2] = Byte(words[i] >> 8);
        fips.encrypt[4 * i + 3] = Byte(words[i]);
    }
    const Bytes plain = test::Hex("00112233445566778899aabbccddeeff");
    Bytes cipher(kBlockSize);
    kSoftwareTransforms.encryptBlock(fips.encrypt, fips.rounds, plain.data(), cipher.data());
    EXPECT_EQ(cipher, OpenSslAes256Encrypt(Key256(), plain));
}

TEST(RijndaelKeySchedule, SealedScheduleLeavesFipsAes256AtWordTwelve)
{
    const auto fips = FipsAes256Words(Key256());
    RoundKeys sealed;
    ExpandKey(Key256(), sealed);
    ASSERT_EQ(sealed.rounds, 14);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(ReadWord(sealed.encrypt + 4 * i), fips[i]) << "word " << i;
    }
    EXPECT_NE(ReadWord(sealed.encrypt + 48), fips[12]);
}

// With Nk = 8 the sealed update chains all eight words, then mixes SubWord(k3)
// into k4 and chains k5..k7 again; word 12 (the new k4) is therefore
// FIPS's word 12 xor the new k3 (word 11).
TEST(RijndaelKeySchedule, SealedWordTwelveCarriesTheExtraChaining)
{
    const auto fips = FipsAes256Words(Key256());
    RoundKeys sealed;
    ExpandKey(Key256(), sealed);
    EXPECT_EQ(ReadWord(sealed.encrypt + 48), fips[12] ^ fips[11]);
}

} // namespace
} // namespace talvo::rijndael
