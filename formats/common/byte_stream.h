#pragma once
// The byte streams the file decoders read from and write to: a file on disk
// (file_stream.h) or bytes in memory (memory_stream.h).

#include "common/bytes.h"

#include <cstddef>

namespace talvo {

class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Fills `into` from the current position and advances past what it read.
    // Returns fewer bytes than asked only at the end of the data or after a
    // read error; callers treat both as a short read.
    virtual std::size_t Read(MutableByteSpan into) = 0;
};

class TByteSink {
public:
    virtual ~TByteSink() = default;
    // Appends all of `bytes`; false when they could not all be written.
    virtual bool Write(ByteSpan bytes) = 0;
};

} // namespace talvo
