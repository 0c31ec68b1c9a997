#pragma once
// Little-endian writing of header fields into a growing buffer: the
// counterpart of ByteCursor for the records the archiver writes.

#include "common/bytes.h"

#include <algorithm>
#include <cstdint>

namespace talvo::zip {

class ByteWriter {
public:
    void PutU8(std::uint8_t value) { bytes_.push_back(value); }
    void PutU16(std::uint16_t value)
    {
        PutU8(Byte(value));
        PutU8(Byte(value >> 8));
    }
    void PutU32(std::uint32_t value)
    {
        PutU16(std::uint16_t(value));
        PutU16(std::uint16_t(value >> 16));
    }
    void PutU64(std::uint64_t value)
    {
        PutU32(std::uint32_t(value));
        PutU32(std::uint32_t(value >> 32));
    }
    void Append(ByteSpan data)
    {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + data.size());
        std::copy(data.begin(), data.end(), bytes_.begin() + std::ptrdiff_t(at));
    }

    const Bytes &Data() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

} // namespace talvo::zip
