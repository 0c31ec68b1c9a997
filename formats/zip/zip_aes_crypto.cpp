/*
 * Implements the per-entry WinZip AES transform on OpenSSL. DeriveKeys runs PBKDF2 over the salt
 * and password, keeps the verifier, and builds an AES-ECB context and an HMAC-SHA1 context into a
 * State that replaces state_. Counter mode is assembled from ECB: batches of counter blocks are
 * encrypted into a key stream that ApplyKeyStream XORs over the data, keeping its position across
 * calls. ReadEncryptionHeader or StartEncryption has to run before any buffer call, since only
 * they set state_; the authentication code is then taken once through FinishMac.
 */
#include "zip/zip_aes_crypto.h"

#include "zip/zip_byte_writer.h"
#include "zip/zip_random.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace talvo::zip {
namespace {

constexpr int kPbkdf2Iterations = 1000;
constexpr std::size_t kBlock = 16;
// Counter blocks encrypted per ECB call: amortises the call over 4 KiB.
constexpr std::size_t kBatchBlocks = 256;

// These deleters let unique_ptr free the OpenSSL objects when a State is destroyed or when a
// set-up step throws halfway.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MacCtxDeleter {
    void operator()(EVP_MAC_CTX *ctx) const { EVP_MAC_CTX_free(ctx); }
};
struct MacDeleter {
    void operator()(EVP_MAC *mac) const { EVP_MAC_free(mac); }
};

// Key length in bytes: 16 selects AES-128, 24 selects AES-192, and any other length, including the
// 32 of strength 3, selects AES-256.
const EVP_CIPHER *EcbCipherFor(std::size_t keyLength)
{
    switch (keyLength) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    default:
        return EVP_aes_256_ecb();
    }
}

// Padding is turned off because the key stream is only ever produced in whole 16-byte blocks
// through EncryptUpdate and Final is never called.
std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> MakeEcb(ByteSpan key)
{
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EcbCipherFor(key.size()), nullptr, key.data(), nullptr) != 1)
        throw std::runtime_error("AES set-up failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    return ctx;
}

// Each block holds the 64-bit counter little-endian in its first 8 bytes and zeros in the other 8.
// Example: first = 257 gives 01 01 00 … 00. The shifting branch gives big-endian hosts the same
// layout.
void FillCounterBlocks(std::uint64_t first, std::size_t count, Byte *out)
{
    std::fill(out, out + count * kBlock, Byte(0));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t value = first + i;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out + i * kBlock, &value, sizeof value);
        } else {
            for (std::size_t b = 0; b < 8; ++b)
                out[i * kBlock + b] = Byte(value >> (8 * b));
        }
    }
}

// XOR of the key stream, a word at a time.
void XorInto(Byte *data, const Byte *stream, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, data + i, 8);
        std::memcpy(&b, stream + i, 8);
        a ^= b;
        std::memcpy(data + i, &a, 8);
    }
    for (; i < size; ++i)
        data[i] ^= stream[i];
}

// Called only with whole batches of 4096 bytes, so exactly size bytes must come out; any other
// count throws.
void EncryptBlocks(EVP_CIPHER_CTX *ctx, Byte *data, std::size_t size)
{
    int produced = 0;
    if (EVP_EncryptUpdate(ctx, data, &produced, data, int(size)) != 1 || std::size_t(produced) != size)
        throw std::runtime_error("AES encryption failed");
}

} // namespace

struct TAESCryptoTransform::State {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> aes;
    std::unique_ptr<EVP_MAC, MacDeleter> mac;
    std::unique_ptr<EVP_MAC_CTX, MacCtxDeleter> hmac;
    // Counter of the first block of the next batch; the first block ever encrypted uses 1.
    std::uint64_t nextCounter = 1;
    std::vector<Byte> keyStream = std::vector<Byte>(kBatchBlocks * kBlock);
    std::size_t keyStreamPosition = kBatchBlocks * kBlock; // used up: refill first
};

// Strength 1, 2 and 3 give keys of 16, 24 and 32 bytes, so salts of 8, 12 and 16 and headers of
// 10, 14 and 18 bytes.
TAESCryptoTransform::TAESCryptoTransform(int strength) : keyLength_(8 + 8 * std::size_t(strength)) {}

TAESCryptoTransform::~TAESCryptoTransform() = default;

Bytes AesExtraFieldData(int strength, std::uint16_t actualMethod)
{
    ByteWriter out;
    out.PutU16(kAesVersion);
    out.Append(AsBytes("AE"));
    out.PutU8(std::uint8_t(strength));
    out.PutU16(actualMethod);
    return out.Data();
}

std::array<Byte, kAesVerifierSize> TAESCryptoTransform::DeriveKeys(ByteSpan salt, ByteSpan password)
{
    // Example for strength 3: 66 bytes, where 0-31 are the AES key, 32-63 the HMAC key and 64-65
    // the verifier.
    std::vector<Byte> derived(2 * keyLength_ + kAesVerifierSize);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char *>(password.data()), int(password.size()), salt.data(),
                          int(salt.size()), kPbkdf2Iterations, EVP_sha1(), int(derived.size()),
                          derived.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    const ByteSpan all(derived);
    const auto encryptionKey = all.first(keyLength_);
    const auto hmacKey = all.subspan(keyLength_, keyLength_);
    std::array<Byte, kAesVerifierSize> verifier;
    std::copy_n(all.subspan(2 * keyLength_).begin(), kAesVerifierSize, verifier.begin());

    // Everything is built in a local State and moved into state_ only after every step succeeded,
    // so a throw leaves any earlier state_ untouched.
    auto state = std::make_unique<State>();
    state->aes = MakeEcb(encryptionKey);
    state->mac.reset(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!state->mac)
        throw std::runtime_error("HMAC is not available");
    state->hmac.reset(EVP_MAC_CTX_new(state->mac.get()));
    // A writable char array because OSSL_PARAM_construct_utf8_string takes char*; the length 0
    // lets OpenSSL measure the string.
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (!state->hmac || EVP_MAC_init(state->hmac.get(), hmacKey.data(), hmacKey.size(), params) != 1)
        throw std::runtime_error("HMAC set-up failed");
    // The keys now live inside the OpenSSL contexts, so the derived copy is wiped.
    OPENSSL_cleanse(derived.data(), derived.size());
    state_ = std::move(state);
    return verifier;
}

bool TAESCryptoTransform::ReadEncryptionHeader(ByteSpan header, ByteSpan password)
{
    // A header of the wrong size throws instead of returning false.
    if (header.size() != GetEncryptionHeaderSize())
        throw std::invalid_argument("AES encryption header has the wrong size");
    const auto verifier = DeriveKeys(header.first(SaltLength()), password);
    // The keys are set up even when this returns false; a 2-byte verifier also lets an unrelated
    // password match about once in 65536 tries.
    return std::equal(verifier.begin(), verifier.end(), header.subspan(SaltLength()).begin());
}

Bytes TAESCryptoTransform::StartEncryption(ByteSpan password)
{
    Bytes header(SaltLength());
    // Each byte is drawn on its own and redrawn while it is 0xFF.
    for (Byte &b : header) {
        do
            FillRandom(MutableByteSpan(&b, 1));
        while (b == 0xFF);
    }
    const auto verifier = DeriveKeys(header, password);
    header.insert(header.end(), verifier.begin(), verifier.end());
    return header;
}

// Example: 5000 bytes with a spent stream use counters 1-256 for 4096 bytes, refill with 257-512
// for the last 904, and leave 3192 bytes for the next call, so buffer boundaries never change the
// key stream.
void TAESCryptoTransform::ApplyKeyStream(MutableByteSpan data)
{
    auto &s = *state_;
    std::size_t done = 0;
    while (done < data.size()) {
        if (s.keyStreamPosition == s.keyStream.size()) {
            FillCounterBlocks(s.nextCounter, kBatchBlocks, s.keyStream.data());
            EncryptBlocks(s.aes.get(), s.keyStream.data(), s.keyStream.size());
            s.nextCounter += kBatchBlocks;
            s.keyStreamPosition = 0;
        }
        const std::size_t run = std::min(data.size() - done, s.keyStream.size() - s.keyStreamPosition);
        XorInto(data.data() + done, s.keyStream.data() + s.keyStreamPosition, run);
        s.keyStreamPosition += run;
        done += run;
    }
}

// The HMAC covers the ciphertext, so it has to see the buffer before the in-place XOR turns it
// into plaintext.
void TAESCryptoTransform::DecryptBuffer(MutableByteSpan data)
{
    if (EVP_MAC_update(state_->hmac.get(), data.data(), data.size()) != 1)
        throw std::runtime_error("HMAC update failed");
    ApplyKeyStream(data);
}

// Here the XOR runs first so that the HMAC sees the ciphertext it produced.
void TAESCryptoTransform::EncryptBuffer(MutableByteSpan data)
{
    ApplyKeyStream(data);
    if (EVP_MAC_update(state_->hmac.get(), data.data(), data.size()) != 1)
        throw std::runtime_error("HMAC update failed");
}

std::array<Byte, kAesAuthenticationCodeSize> TAESCryptoTransform::FinishMac()
{
    // Sized for any digest; SHA-1 yields 20 bytes, and only the first 10 become the code.
    std::array<Byte, EVP_MAX_MD_SIZE> mac{};
    std::size_t macSize = 0;
    if (EVP_MAC_final(state_->hmac.get(), mac.data(), &macSize, mac.size()) != 1 ||
        macSize < kAesAuthenticationCodeSize)
        throw std::runtime_error("HMAC final failed");
    std::array<Byte, kAesAuthenticationCodeSize> code;
    std::copy_n(mac.begin(), code.size(), code.begin());
    return code;
}

std::array<Byte, kAesAuthenticationCodeSize> TAESCryptoTransform::GetAuthenticationCode()
{
    return FinishMac();
}

bool TAESCryptoTransform::CheckAuthenticationCode(ByteSpan storedCode)
{
    // The HMAC is finalised before the length check, so it ends either way; a stored code of
    // another length counts as failing, and CRYPTO_memcmp returning nonzero means the codes
    // differ.
    const auto code = FinishMac();
    if (storedCode.size() != kAesAuthenticationCodeSize)
        return true;
    return CRYPTO_memcmp(code.data(), storedCode.data(), kAesAuthenticationCodeSize) != 0;
}

} // namespace talvo::zip
