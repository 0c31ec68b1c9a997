#pragma once
// FIPS-197 S-boxes and the round tables of the table-driven Rijndael, built at
// compile time from the field arithmetic so that no table is typed by hand.
//
// Words hold four state bytes with the first byte in the high bits. Te0[x] is
// the column (2s, s, s, 3s) of s = S[x]; Td0[x] is (14s, 9s, 13s, 11s) of
// s = InvS[x]; tables 1 to 3 are the same columns rotated right by 8, 16, 24.

#include "common/bytes.h"

#include <array>
#include <bit>
#include <cstdint>

namespace talvo::rijndael {

constexpr Byte Xtime(Byte x)
{
    return Byte((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

constexpr Byte Multiply(Byte a, Byte b)
{
    Byte product = 0;
    for (; b != 0; b >>= 1, a = Xtime(a)) {
        if (b & 1) {
            product ^= a;
        }
    }
    return product;
}

// Walks the multiplicative group with generator 3 while tracking the inverse
// of each element (multiplying by 1/3), then applies the affine map.
constexpr std::array<Byte, 256> MakeSBox()
{
    const auto rotl8 = [](Byte v, int n) { return Byte((v << n) | (v >> (8 - n))); };
    std::array<Byte, 256> box{};
    Byte element = 1;
    Byte inverse = 1;
    do {
        element = Byte(element ^ Xtime(element));
        inverse = Byte(inverse ^ (inverse << 1));
        inverse = Byte(inverse ^ (inverse << 2));
        inverse = Byte(inverse ^ (inverse << 4));
        if (inverse & 0x80) {
            inverse ^= 0x09;
        }
        box[element] = Byte(inverse ^ rotl8(inverse, 1) ^ rotl8(inverse, 2) ^ rotl8(inverse, 3) ^
                            rotl8(inverse, 4) ^ 0x63);
    } while (element != 1);
    box[0] = 0x63;
    return box;
}

inline constexpr std::array<Byte, 256> kSBox = MakeSBox();

constexpr std::array<Byte, 256> MakeInverseSBox()
{
    std::array<Byte, 256> box{};
    for (int x = 0; x < 256; ++x) {
        box[kSBox[x]] = Byte(x);
    }
    return box;
}

inline constexpr std::array<Byte, 256> kInverseSBox = MakeInverseSBox();

using RoundTable = std::array<std::uint32_t, 256>;

constexpr std::uint32_t Column(Byte b0, Byte b1, Byte b2, Byte b3)
{
    return std::uint32_t(b0) << 24 | std::uint32_t(b1) << 16 | std::uint32_t(b2) << 8 | b3;
}

constexpr RoundTable MakeTable(const std::array<Byte, 256> &box, const std::array<Byte, 4> &coefficients,
                               int rotation)
{
    RoundTable table{};
    for (int x = 0; x < 256; ++x) {
        const Byte s = box[x];
        table[x] = std::rotr(Column(Multiply(s, coefficients[0]), Multiply(s, coefficients[1]),
                                    Multiply(s, coefficients[2]), Multiply(s, coefficients[3])),
                             rotation);
    }
    return table;
}

constexpr std::array<Byte, 4> kMixColumn = {2, 1, 1, 3};
constexpr std::array<Byte, 4> kInverseMixColumn = {14, 9, 13, 11};

inline constexpr std::array<RoundTable, 4> kEncryptTables = {
    MakeTable(kSBox, kMixColumn, 0), MakeTable(kSBox, kMixColumn, 8), MakeTable(kSBox, kMixColumn, 16),
    MakeTable(kSBox, kMixColumn, 24)};

inline constexpr std::array<RoundTable, 4> kDecryptTables = {
    MakeTable(kInverseSBox, kInverseMixColumn, 0), MakeTable(kInverseSBox, kInverseMixColumn, 8),
    MakeTable(kInverseSBox, kInverseMixColumn, 16), MakeTable(kInverseSBox, kInverseMixColumn, 24)};

} // namespace talvo::rijndael
