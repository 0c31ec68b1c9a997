#pragma once
// Byte streams over memory, for decoding data already held in a buffer.

#include "common/byte_stream.h"

#include <algorithm>

namespace talvo {

// Reads a span the caller keeps alive.
class TMemorySource final : public TByteSource {
public:
    explicit TMemorySource(ByteSpan bytes) : bytes_(bytes) {}

    std::size_t Read(MutableByteSpan into) override
    {
        const std::size_t count = std::min(into.size(), bytes_.size() - position_);
        std::copy_n(bytes_.begin() + std::ptrdiff_t(position_), count, into.begin());
        position_ += count;
        return count;
    }

private:
    ByteSpan bytes_;
    std::size_t position_ = 0;
};

// Collects everything written into one growing buffer.
class TMemorySink final : public TByteSink {
public:
    bool Write(ByteSpan bytes) override
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }

    const Bytes &Data() const { return bytes_; }

private:
    Bytes bytes_;
};

} // namespace talvo
