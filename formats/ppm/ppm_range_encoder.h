#pragma once
// Carry-less range encoder, the mirror of RangeDecoder. As a coder of the
// model it chooses by symbol: Takes() holds for the state of the symbol being
// coded, and never for kEndOfBlock, which escapes down and out of the root.

#include "common/bytes.h"
#include "ppm_range_decoder.h"

#include <cstdint>

namespace talvo::ppm {

inline constexpr int kEndOfBlock = -1;

class RangeEncoder {
public:
    explicit RangeEncoder(MutableByteSpan output) : output_(output) {}

    void SetSymbol(int symbol) { symbol_ = symbol; }

    bool Prepare(std::uint32_t scale)
    {
        range_ /= scale;
        failed_ = failed_ || range_ == 0;
        return range_ != 0;
    }

    bool Takes(Byte symbol, std::uint32_t /*high*/) const { return symbol == symbol_; }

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
            Put(Byte(low_ >> 24));
            range_ <<= 8;
            low_ <<= 8;
        }
    }

    void Flush()
    {
        for (int i = 0; i < 4; ++i) {
            Put(Byte(low_ >> 24));
            low_ <<= 8;
        }
    }

    // A range that could not hold a scale, or output beyond the room given.
    bool Failed() const { return failed_; }
    std::size_t Written() const { return position_; }

private:
    void Put(Byte b)
    {
        if (position_ < output_.size())
            output_[position_++] = b;
        else
            failed_ = true;
    }

    MutableByteSpan output_;
    std::size_t position_ = 0;
    std::uint32_t low_ = 0;
    std::uint32_t range_ = UINT32_MAX;
    int symbol_ = kEndOfBlock;
    bool failed_ = false;
};

} // namespace talvo::ppm
