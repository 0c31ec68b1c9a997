#pragma once
// Fixed tables of the PPM model: the allocator's size classes and the
// context classes that pick a probability slot or an escape estimator.

#include <array>
#include <cstdint>

namespace talvo::ppm {

inline constexpr std::uint32_t kUnitSize = 12;

// A state's frequency above this makes its context rescale.
inline constexpr unsigned kMaxFreq = 124;
// Single-state probabilities are in 1/16384.
inline constexpr unsigned kProbabilityScale = 16384;
inline constexpr int kClassCount = 38;
inline constexpr int kLargestClass = kClassCount - 1;
inline constexpr int kMaxUnits = 128;

// Units held by each size class: 1-4 by 1, 6-12 by 2, 15-24 by 3, 28-128 by 4.
inline constexpr std::array<std::uint8_t, kClassCount> kUnitsOfClass = [] {
    std::array<std::uint8_t, kClassCount> units{};
    int n = 0, step = 1, i = 0;
    for (; i < 12; ++i) {
        n += step;
        units[i] = std::uint8_t(n);
        if (i % 4 == 3)
            ++step;
    }
    for (; i < kClassCount; ++i) {
        n += 4;
        units[i] = std::uint8_t(n);
    }
    return units;
}();

// The smallest class holding at least n units, n = 1 ... 128 (index n).
inline constexpr std::array<std::uint8_t, kMaxUnits + 1> kClassOfUnits = [] {
    std::array<std::uint8_t, kMaxUnits + 1> classes{};
    int c = 0;
    for (int n = 1; n <= kMaxUnits; ++n) {
        if (kUnitsOfClass[c] < n)
            ++c;
        classes[n] = std::uint8_t(c);
    }
    return classes;
}();

inline int UnitsOfClass(int sizeClass)
{
    return kUnitsOfClass[sizeClass];
}
inline int ClassOfUnits(int units)
{
    return kClassOfUnits[units];
}

// Row of the escape estimators for a count of unmasked states minus one (0 ... 255).
inline constexpr std::array<std::uint8_t, 256> kStateCountClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int i = 0; i < 256; ++i)
        classes[i] = std::uint8_t(i < 4    ? i
                                  : i < 12 ? 4 + (i - 4) / 2
                                  : i < 44 ? 8 + (i - 12) / 4
                                           : 16 + (i - 44) / 8);
    return classes;
}();
inline constexpr int kEstimatorRows = 43;
inline constexpr int kEstimatorsPerRow = 8;

// Column group of the single-state probabilities for the suffix's state count minus one.
inline int SingleStateClass(unsigned suffixStatesMinusOne)
{
    return suffixStatesMinusOne < 6 ? int(2 * suffixStatesMinusOne) : suffixStatesMinusOne < 50 ? 12 : 14;
}

inline constexpr std::array<std::uint16_t, 16> kInitialSingleStateEscapes = {
    0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x5FFB, 0x5545, 0x63D1, 0x5D9D,
    0x64A1, 0x5ABC, 0x6632, 0x6051, 0x68F6, 0x549B, 0x6BCA, 0x3AB0};

inline constexpr std::array<std::uint8_t, 16> kEscapeByProbability = {25, 14, 9, 7, 5, 5, 4, 4,
                                                                      4,  3,  3, 3, 2, 2, 2, 2};

} // namespace talvo::ppm
