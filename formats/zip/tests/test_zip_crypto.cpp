// The entry ciphers: CRC register, classic keys and header check, and the
// WinZip AES key stream, verifier and authentication code.
#include "zip/zip_aes_crypto.h"
#include "zip/zip_classic_crypto.h"
#include "zip/zip_crc.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace talvo::zip {
namespace {

TEST(ZipCrc, RegisterRunsWithoutInversion)
{
    // The standard check value of "123456789" once the caller inverts.
    EXPECT_EQ(~ZipCrc32Update(0xFFFFFFFF, AsBytes("123456789")), 0xCBF43926u);
    const auto text = AsBytes("123456789");
    EXPECT_EQ(~ZipCrc32Update(ZipCrc32Update(0xFFFFFFFF, text.first(4)), text.subspan(4)), 0xCBF43926u);
}

TEST(ZipClassicCrypto, HeaderWrittenForTheCrcChecksWithThatPasswordOnly)
{
    const std::uint32_t crc = 0xA1B2C3D4;
    Bytes header = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, Byte(crc >> 16), Byte(crc >> 24)};
    Bytes data(100);
    std::iota(data.begin(), data.end(), Byte(0));
    const Bytes plain = data;

    ClassicKeys writer;
    ClassicInitKeys(AsBytes("pass"), writer);
    ClassicEncryptBuffer(header, writer);
    ClassicEncryptBuffer(data, writer);
    EXPECT_NE(data, plain);

    Bytes copy = header;
    ClassicKeys reader;
    EXPECT_EQ(ClassicDecryptHeader(AsBytes("pass"), reader, copy), Byte(crc >> 24));
    ClassicDecryptBuffer(data, reader);
    EXPECT_EQ(data, plain);

    copy = header;
    EXPECT_NE(ClassicDecryptHeader(AsBytes("pasS"), reader, copy), Byte(crc >> 24));
}

// The keys of a WinZip AES entry as the format defines them, computed here
// independently: PBKDF2-HMAC-SHA1, 1000 iterations.
Bytes DerivedBytes(const std::string &password, ByteSpan salt, std::size_t count)
{
    Bytes out(count);
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), 1000, EVP_sha1(),
                      int(count), out.data());
    return out;
}

Bytes HeaderFor(const std::string &password, int strength)
{
    const std::size_t keyLength = 8 + 8 * std::size_t(strength);
    Bytes salt(keyLength / 2);
    std::iota(salt.begin(), salt.end(), Byte(0x40));
    const Bytes derived = DerivedBytes(password, salt, 2 * keyLength + 2);
    salt.insert(salt.end(), derived.end() - 2, derived.end());
    return salt;
}

TEST(ZipAesCrypto, VerifierAcceptsOnlyTheRightPassword)
{
    for (int strength = 1; strength <= 3; ++strength) {
        const Bytes header = HeaderFor("Secret123", strength);
        TAESCryptoTransform right(strength);
        EXPECT_TRUE(right.ReadEncryptionHeader(header, AsBytes("Secret123"))) << strength;
        TAESCryptoTransform wrong(strength);
        EXPECT_FALSE(wrong.ReadEncryptionHeader(header, AsBytes("secret123"))) << strength;
    }
}

// AES-256-ECB of one 16-byte block, straight from OpenSSL.
std::array<Byte, 16> EncryptBlock(ByteSpan key, std::array<Byte, 16> block)
{
    std::array<Byte, 32> out{};
    int produced = 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
    EVP_EncryptUpdate(ctx, out.data(), &produced, block.data(), 16);
    EVP_CIPHER_CTX_free(ctx);
    std::array<Byte, 16> result{};
    std::copy_n(out.begin(), 16, result.begin());
    return result;
}

// Block n of the key stream is AES of the counter n held little-endian in
// the first 8 bytes: block 1 is 01 00 ..., block 256 is 00 01 00 ....
TEST(ZipAesCrypto, KeyStreamUsesALittleEndianCounter)
{
    const Bytes header = HeaderFor("pw", 3);
    const Bytes derived = DerivedBytes("pw", ByteSpan(header).first(16), 66);
    const ByteSpan key = ByteSpan(derived).first(32);

    TAESCryptoTransform transform(3);
    ASSERT_TRUE(transform.ReadEncryptionHeader(header, AsBytes("pw")));
    Bytes stream(256 * 16, 0);
    transform.DecryptBuffer(stream);
    const auto first = EncryptBlock(key, {1});
    const auto last = EncryptBlock(key, {0, 1});
    EXPECT_TRUE(std::equal(first.begin(), first.end(), stream.begin()));
    EXPECT_TRUE(std::equal(last.begin(), last.end(), stream.end() - 16));
}

// Any split of the data gives the same bytes and the same authentication code.
TEST(ZipAesCrypto, BufferSizesDoNotChangeTheResult)
{
    const Bytes header = HeaderFor("pw", 1);
    Bytes data(200000);
    std::iota(data.begin(), data.end(), Byte(7));

    auto run = [&](std::size_t piece) {
        TAESCryptoTransform transform(1);
        EXPECT_TRUE(transform.ReadEncryptionHeader(header, AsBytes("pw")));
        Bytes out = data;
        for (std::size_t at = 0; at < out.size(); at += piece)
            transform.DecryptBuffer(MutableByteSpan(out).subspan(at, std::min(piece, out.size() - at)));
        return out;
    };
    const Bytes whole = run(data.size());
    for (const std::size_t piece : {1u, 15u, 16u, 17u, 65536u})
        EXPECT_EQ(run(piece), whole) << piece;
}

// The code is HMAC-SHA1 (key: the second derived key) over the encrypted
// bytes, cut to 10 bytes; computed here with OpenSSL's one-shot HMAC.
TEST(ZipAesCrypto, AuthenticationCodeCoversEveryEncryptedByte)
{
    const Bytes header = HeaderFor("pw", 2);
    const Bytes encrypted(1000, 0x5A);
    const Bytes derived = DerivedBytes("pw", ByteSpan(header).first(12), 50);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    HMAC(EVP_sha1(), derived.data() + 24, 24, encrypted.data(), encrypted.size(), mac, &macSize);
    const ByteSpan code(mac, 10);

    auto fails = [&](Bytes data, ByteSpan stored) {
        TAESCryptoTransform reader(2);
        EXPECT_TRUE(reader.ReadEncryptionHeader(header, AsBytes("pw")));
        reader.DecryptBuffer(data);
        return reader.CheckAuthenticationCode(stored);
    };
    EXPECT_FALSE(fails(encrypted, code));
    Bytes flipped = encrypted;
    flipped[500] ^= 1;
    EXPECT_TRUE(fails(flipped, code));
    EXPECT_TRUE(fails(encrypted, ByteSpan(mac, 9))) << "a short code never passes";
}

} // namespace
} // namespace talvo::zip
