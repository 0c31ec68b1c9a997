#pragma once
// Carry-less range decoder (32-bit, bytes most significant first). As a coder
// of the model it chooses by the coded count: Takes() holds for the first
// interval whose upper end lies above the count.

#include "common/bytes.h"

#include <cstdint>

namespace talvo::ppm {

inline constexpr std::uint32_t kRangeTop = 1u << 24;
inline constexpr std::uint32_t kRangeBottom = 1u << 15;

class RangeDecoder {
public:
    explicit RangeDecoder(ByteSpan input) : input_(input)
    {
        for (int i = 0; i < 4; ++i)
            code_ = code_ << 8 | NextByte();
    }

    // Divides the range by the interval's scale; false when the range cannot
    // hold it, which no coded block reaches.
    bool Prepare(std::uint32_t scale)
    {
        range_ /= scale;
        if (range_ == 0) {
            failed_ = true;
            count_ = UINT32_MAX;
            return false;
        }
        count_ = (code_ - low_) / range_;
        return true;
    }

    bool Takes(Byte /*symbol*/, std::uint32_t high) const { return count_ < high; }

    void Code(std::uint32_t low, std::uint32_t high)
    {
        low_ += range_ * low;
        range_ *= high - low;
    }

    void Normalize()
    {
        while (!failed_) {
            if ((low_ ^ (low_ + range_)) >= kRangeTop) {
                if (range_ >= kRangeBottom)
                    return;
                range_ = (0u - low_) & (kRangeBottom - 1);
            }
            code_ = code_ << 8 | NextByte();
            range_ <<= 8;
            low_ <<= 8;
        }
    }

    bool Failed() const { return failed_; }

private:
    // Past the end every byte reads as -1, which leaves the code all ones.
    std::uint32_t NextByte() { return position_ < input_.size() ? input_[position_++] : UINT32_MAX; }

    ByteSpan input_;
    std::size_t position_ = 0;
    std::uint32_t low_ = 0;
    std::uint32_t range_ = UINT32_MAX;
    std::uint32_t code_ = 0;
    std::uint32_t count_ = 0;
    bool failed_ = false;
};

} // namespace talvo::ppm
