#pragma once
// Bounds-checked reading of little-endian header fields. Every read checks
// what remains first and reports a short input as TruncatedRecord, so no
// declared length is ever used before it is known to fit.

#include "common/bytes.h"

#include <cstdint>
#include <stdexcept>

namespace talvo::zip {

class TruncatedRecord : public std::runtime_error {
public:
    TruncatedRecord() : std::runtime_error("ZIP record is truncated") {}
};

class ByteCursor {
public:
    explicit ByteCursor(ByteSpan data) : data_(data) {}

    std::size_t Remaining() const { return data_.size() - position_; }
    std::size_t Position() const { return position_; }

    std::uint8_t ReadU8() { return Take(1)[0]; }
    std::uint16_t ReadU16()
    {
        const auto p = Take(2);
        return std::uint16_t(p[0] | p[1] << 8);
    }
    std::uint32_t ReadU32() { return ReadU32LE(Take(4).data()); }
    std::uint64_t ReadU64()
    {
        const auto p = Take(8);
        return std::uint64_t(ReadU32LE(p.data())) | std::uint64_t(ReadU32LE(p.data() + 4)) << 32;
    }
    ByteSpan Take(std::size_t count)
    {
        if (count > Remaining())
            throw TruncatedRecord();
        const auto part = data_.subspan(position_, count);
        position_ += count;
        return part;
    }
    void Skip(std::size_t count) { Take(count); }

private:
    ByteSpan data_;
    std::size_t position_ = 0;
};

} // namespace talvo::zip
