#pragma once
// PPM block codec of the sealed buffers' modes 3, 4 and 6 (variant G).
// A block is a 4-byte header (order, memory in MB, variant) and range-coded
// data. Each call codes one block with its own model, in an arena reused by
// the calling thread, so threads may code blocks at the same time.

#include "common/bytes.h"

#include <cstddef>

namespace talvo {

struct PPMBlockStats {
    // Times the model started afresh because its arena was full.
    int restarts = 0;
};

// Decodes one block into dest, writing at most dest.size() bytes: decoding
// stops at the block's end mark or when dest is full. Returns the number of
// bytes written; 0 when the header's variant is not G or the arena cannot be
// had. Damaged or truncated data decodes to wrong bytes (input past the end
// reads as all one bits); the caller checks the count against what it
// expects.
std::size_t PPMDecompressBlock(ByteSpan source, MutableByteSpan dest, PPMBlockStats *stats = nullptr);

// Codes source as one block (header and end mark included) with the given
// model order (1..16) and memory size in MB (1..256). Returns the packed
// length, or 0 when the settings are out of range, the arena cannot be had or
// the result would not fit in dest.
std::size_t PPMCompressBlock(ByteSpan source, MutableByteSpan dest, int memoryMB, int order,
                             PPMBlockStats *stats = nullptr);

} // namespace talvo
