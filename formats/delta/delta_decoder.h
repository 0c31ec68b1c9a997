#pragma once
// Rebuilds a file version from a delta stream and the reference copy it was
// made against. The delta is a sequence of blocks, integers little-endian:
//
//   every block   i32 R (reference bytes this block consumes), u8 kind
//   kind 0        i32 N; N = 0 ends the stream, else i32 CRC and N literal bytes
//   kind 1        i32 output CRC, i32 reference CRC, i32 A, i32 T,
//                 A insert bytes, T bytes of 10-byte copy entries
//                 (u16 length, i32 source, i32 destination; positions 1-based)
//
// A copy block fills its output from the insert bytes up to each entry's
// destination, then copies the entry's reference bytes. CRCs are the standard
// CRC-32. Every length is at most 2 MiB.

#include "common/byte_stream.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace talvo {

class EDeltaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any bad block: a CRC mismatch, an unknown kind, a short read of the delta,
// a length outside 0..2 MiB, or a copy reaching outside its blocks.
inline constexpr const char *kDeltaCrcMessage = "CRC Error";
inline constexpr const char *kDeltaWriteMessage = "Stream write error";

inline constexpr std::int32_t kDeltaMaxLength = 2 * 1024 * 1024;

// Called with the number of delta bytes consumed since the previous call:
// after each literal block's bytes and before each copy entry.
using TDeltaProgress = std::function<void(std::int32_t consumed)>;

// Raises EDeltaError. What was written before a failure stays written.
void DeltaDecode(TByteSource &delta, TByteSource &reference, TByteSink &output,
                 const TDeltaProgress &onProgress = {});

} // namespace talvo
