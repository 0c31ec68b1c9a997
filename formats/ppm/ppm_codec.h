#pragma once
// PPM block codec of the sealed buffers' modes 3, 4 and 6 (variant G).
// A block is a 4-byte header (order, memory in MB, variant) and range-coded data.

#include "common/bytes.h"

#include <cstddef>

namespace talvo {

// Decodes one block into dest, writing at most dest.size() bytes. Returns the
// number of bytes written; 0 when the header's variant is not G or the arena
// cannot be had. The caller checks the count against what it expects.
std::size_t PPMDecompressBlock(ByteSpan source, MutableByteSpan dest);

// Codes source as one block (header included) with the given model order
// (1..16) and memory size in MB (1..256). Returns the packed length, or 0 when
// the result would not fit in dest.
std::size_t PPMCompressBlock(ByteSpan source, MutableByteSpan dest, int memoryMB, int order);

} // namespace talvo
