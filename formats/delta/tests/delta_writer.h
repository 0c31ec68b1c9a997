#pragma once
// Test-only writer of delta streams, the inverse of DeltaDecode: each call
// appends one block with the lengths and CRCs the decoder checks. Header-only
// so that tests, fuzz seeds and benchmarks can all build fixtures with it.

#include "common/bytes.h"

#include <algorithm>
#include <zlib.h>

#include <cstdint>
#include <initializer_list>

namespace talvo::testing {

struct TDeltaCopyEntry {
    std::uint16_t length;
    std::int32_t source;      // 1-based in the reference block
    std::int32_t destination; // 1-based in the output block
};

class TDeltaWriter {
public:
    // A literal block that also consumes `referenceLength` reference bytes.
    TDeltaWriter &Literal(ByteSpan bytes, std::int32_t referenceLength = 0)
    {
        Int32(referenceLength).Byte8(0).Int32(std::int32_t(bytes.size())).Int32(Crc(bytes));
        return Raw(bytes);
    }

    // A copy block over `referenceBlock` whose entries produce `output`; the
    // writer records the CRCs of both as given.
    TDeltaWriter &Copy(ByteSpan referenceBlock, ByteSpan output, ByteSpan inserts,
                       std::initializer_list<TDeltaCopyEntry> entries)
    {
        Int32(std::int32_t(referenceBlock.size())).Byte8(1).Int32(Crc(output)).Int32(Crc(referenceBlock));
        Int32(std::int32_t(inserts.size())).Int32(std::int32_t(entries.size() * 10)).Raw(inserts);
        for (const auto &entry : entries)
            Int16(entry.length).Int32(entry.source).Int32(entry.destination);
        return *this;
    }

    TDeltaWriter &End(std::int32_t referenceLength = 0) { return Int32(referenceLength).Byte8(0).Int32(0); }

    // Field writers for hand-made and damaged blocks.
    TDeltaWriter &Raw(ByteSpan bytes)
    {
        // Grown then copied into: GCC 12 at -O3 warns falsely on insert() here.
        const std::size_t at = bytes_.size();
        bytes_.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + std::ptrdiff_t(at));
        return *this;
    }
    TDeltaWriter &Byte8(std::uint8_t value) { return Raw({&value, 1}); }
    TDeltaWriter &Int16(std::uint16_t value)
    {
        return Byte8(std::uint8_t(value)).Byte8(std::uint8_t(value >> 8));
    }
    TDeltaWriter &Int32(std::int32_t value)
    {
        Byte le[4];
        WriteU32LE(le, std::uint32_t(value));
        return Raw(le);
    }

    static std::int32_t Crc(ByteSpan bytes)
    {
        return std::int32_t(::crc32(::crc32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
    }

    const Bytes &Data() const { return bytes_; }

private:
    Bytes bytes_;
};

} // namespace talvo::testing
