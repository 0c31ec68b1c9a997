// Rijndael on the processor's AES instructions. This file alone is built with
// -maes -msse4.1 and is reached only after a run-time check, so it includes
// nothing whose inline code could be shared with the rest of the program.
//
// The round keys come from the software schedule, so the sealed schedule works
// here too; decryption runs the equivalent inverse cipher whose keys the
// schedule already holds, decrypting eight blocks at a time to hide the
// instructions' latency.

#include "cipher/feedback_mode.h"
#include "cipher/rijndael_block.h"

#include <immintrin.h>
#include <openssl/crypto.h>

namespace talvo::rijndael {
namespace {

struct KeyRegisters {
    __m128i key[kMaxRoundKeys] = {};
    int rounds;

    KeyRegisters(const std::uint8_t *keys, int roundCount) : rounds(roundCount)
    {
        for (int r = 0; r <= rounds; ++r, keys += 16) {
            key[r] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(keys));
        }
    }
    ~KeyRegisters() { OPENSSL_cleanse(key, sizeof key); }
    KeyRegisters(const KeyRegisters &) = delete;
    KeyRegisters &operator=(const KeyRegisters &) = delete;
};

__m128i LoadBlock(const std::uint8_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

void StoreBlock(std::uint8_t *p, __m128i b)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), b);
}

struct AesNiEncrypt {
    using Block = __m128i;

    KeyRegisters keys;

    static Block Load(const std::uint8_t *p) { return LoadBlock(p); }
    static void Store(std::uint8_t *p, Block b) { StoreBlock(p, b); }
    Block Encrypt(Block b) const
    {
        b = _mm_xor_si128(b, keys.key[0]);
        for (int r = 1; r < keys.rounds; ++r) {
            b = _mm_aesenc_si128(b, keys.key[r]);
        }
        return _mm_aesenclast_si128(b, keys.key[keys.rounds]);
    }
};

struct AesNiDecrypt {
    using Block = __m128i;
    static constexpr std::size_t kLanes = 8;

    KeyRegisters keys;

    static Block Load(const std::uint8_t *p) { return LoadBlock(p); }
    static void Store(std::uint8_t *p, Block b) { StoreBlock(p, b); }

    // N independent aesdec instructions are in flight in every round.
    template <std::size_t N> void Decrypt(const Block (&in)[N], Block (&out)[N]) const
    {
        Block b[N];
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            b[i] = _mm_xor_si128(in[i], keys.key[0]);
        }
        for (int r = 1; r < keys.rounds; ++r) {
            const __m128i key = keys.key[r];
#pragma GCC unroll 16
            for (std::size_t i = 0; i < N; ++i) {
                b[i] = _mm_aesdec_si128(b[i], key);
            }
        }
#pragma GCC unroll 16
        for (std::size_t i = 0; i < N; ++i) {
            out[i] = _mm_aesdeclast_si128(b[i], keys.key[keys.rounds]);
        }
    }
};

void EncryptBlock(const std::uint8_t *keys, int rounds, const std::uint8_t *in, std::uint8_t *out)
{
    const AesNiEncrypt transform{{keys, rounds}};
    StoreBlock(out, transform.Encrypt(LoadBlock(in)));
}

void EncodeBlocks(const std::uint8_t *keys, int rounds, std::uint8_t *feedback, const std::uint8_t *in,
                  std::uint8_t *out, std::size_t blocks)
{
    const AesNiEncrypt transform{{keys, rounds}};
    EncodeWholeBlocks(transform, feedback, in, out, blocks);
}

void DecodeBlocks(const std::uint8_t *keys, int rounds, std::uint8_t *feedback, const std::uint8_t *in,
                  std::uint8_t *out, std::size_t blocks)
{
    const AesNiDecrypt transform{{keys, rounds}};
    DecodeWholeBlocks(transform, feedback, in, out, blocks);
}

} // namespace

const BlockTransforms kAesNiTransforms = {EncryptBlock, EncodeBlocks, DecodeBlocks};

} // namespace talvo::rijndael
