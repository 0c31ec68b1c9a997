#include "cipher/ripemd.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <openssl/crypto.h>
#include <utility>

namespace talvo {
namespace {

// RIPEMD-128 and RIPEMD-256 share the two parallel lines of 64 steps; the
// 256-bit variant keeps both lines apart and swaps one word between them after
// each round of 16 steps.

// Message word and rotation of each step, one row per round of 16 steps.
// clang-format off
constexpr std::uint8_t kLeftWord[64] = {
    0, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    7, 4,  13, 1,  10, 6,  15, 3,  12, 0,  9,  5,  2,  14, 11, 8,
    3, 10, 14, 4,  9,  15, 8,  1,  2,  7,  0,  6,  13, 11, 5,  12,
    1, 9,  11, 10, 0,  8,  12, 4,  13, 3,  7,  15, 14, 5,  6,  2};
constexpr std::uint8_t kRightWord[64] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14};
constexpr std::uint8_t kLeftShift[64] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
constexpr std::uint8_t kRightShift[64] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};
// clang-format on
constexpr std::uint32_t kLeftConstant[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr std::uint32_t kRightConstant[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

std::uint32_t RoundFunction(int round, std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    switch (round) {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    default:
        return (x & z) | (y & ~z);
    }
}

// One line's working words a, b, c, d.
struct Line {
    std::uint32_t a, b, c, d;

    void Step(std::uint32_t f, std::uint32_t x, std::uint32_t k, int shift)
    {
        const std::uint32_t t = std::rotl(a + f + x + k, shift);
        a = d;
        d = c;
        c = b;
        b = t;
    }
};

// Runs round `round` (16 steps) of both lines. The right line applies the
// round functions in reverse order.
void RunRound(int round, const std::uint32_t (&x)[16], Line &left, Line &right)
{
    for (int j = 16 * round; j < 16 * (round + 1); ++j) {
        left.Step(RoundFunction(round, left.b, left.c, left.d), x[kLeftWord[j]], kLeftConstant[round],
                  kLeftShift[j]);
        right.Step(RoundFunction(3 - round, right.b, right.c, right.d), x[kRightWord[j]],
                   kRightConstant[round], kRightShift[j]);
    }
}

void LoadBlock(const Byte *block, std::uint32_t (&x)[16])
{
    for (std::size_t i = 0; i < 16; ++i) {
        x[i] = ReadU32LE(block + 4 * i);
    }
}

struct RipeMD128 {
    static constexpr int kStateWords = 4;
    std::uint32_t h[kStateWords] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

    void Compress(const Byte *block)
    {
        std::uint32_t x[16];
        LoadBlock(block, x);
        Line left{h[0], h[1], h[2], h[3]};
        Line right = left;
        for (int round = 0; round < 4; ++round) {
            RunRound(round, x, left, right);
        }
        const std::uint32_t t = h[1] + left.c + right.d;
        h[1] = h[2] + left.d + right.a;
        h[2] = h[3] + left.a + right.b;
        h[3] = h[0] + left.b + right.c;
        h[0] = t;
        OPENSSL_cleanse(x, sizeof x);
    }
};

struct RipeMD256 {
    static constexpr int kStateWords = 8;
    std::uint32_t h[kStateWords] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                    0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567};

    void Compress(const Byte *block)
    {
        std::uint32_t x[16];
        LoadBlock(block, x);
        Line left{h[0], h[1], h[2], h[3]};
        Line right{h[4], h[5], h[6], h[7]};
        std::uint32_t Line::*const exchanged[4] = {&Line::a, &Line::b, &Line::c, &Line::d};
        for (int round = 0; round < 4; ++round) {
            RunRound(round, x, left, right);
            std::swap(left.*exchanged[round], right.*exchanged[round]);
        }
        h[0] += left.a;
        h[1] += left.b;
        h[2] += left.c;
        h[3] += left.d;
        h[4] += right.a;
        h[5] += right.b;
        h[6] += right.c;
        h[7] += right.d;
        OPENSSL_cleanse(x, sizeof x);
    }
};

// Message completion as in MD4: the byte 0x80, zeros, then a 64-bit bit length.
// The byte count is kept in 32 bits and the high length word is always zero,
// which is exact below 512 MiB (keys derived from longer inputs stay as they
// always were).
template <class Hash> std::array<Byte, 4 * Hash::kStateWords> Digest(ByteSpan data)
{
    Hash hash;
    const auto count = static_cast<std::uint32_t>(data.size());
    std::size_t offset = 0;
    for (; data.size() - offset >= 64; offset += 64) {
        hash.Compress(data.data() + offset);
    }

    Byte last[128] = {};
    const std::size_t rest = data.size() - offset;
    if (rest > 0) {
        std::memcpy(last, data.data() + offset, rest);
    }
    last[rest] = 0x80;
    const std::size_t lastSize = rest < 56 ? 64 : 128;
    WriteU32LE(last + lastSize - 8, count * 8U);
    for (std::size_t block = 0; block < lastSize; block += 64) {
        hash.Compress(last + block);
    }

    std::array<Byte, 4 * Hash::kStateWords> digest{};
    for (int i = 0; i < Hash::kStateWords; ++i) {
        WriteU32LE(digest.data() + 4 * i, hash.h[i]);
    }
    OPENSSL_cleanse(last, sizeof last);
    OPENSSL_cleanse(hash.h, sizeof hash.h);
    return digest;
}

} // namespace

std::array<Byte, 16> THash_RipeMD128(ByteSpan data)
{
    return Digest<RipeMD128>(data);
}

std::array<Byte, 32> THash_RipeMD256(ByteSpan data)
{
    return Digest<RipeMD256>(data);
}

} // namespace talvo
