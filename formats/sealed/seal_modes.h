#pragma once
// What each sealed-buffer mode means: its codec, the codec's setting and the
// size of the pieces the data is cut into.

#include <cstdint>
#include <optional>

namespace talvo {

enum class SealCodec { Stored, Zlib, Bzip2, Ppm };

struct SealMode {
    SealCodec codec;
    int level;                // zlib level, or bzip2 block size in 100 000-byte units
    int ppmOrder;             // PPM model order
    int ppmMemoryMB;          // PPM arena size
    std::uint32_t blockSize;  // SealBlockSize
};

// Empty for a mode above 9.
std::optional<SealMode> SealModeOf(int mode);

} // namespace talvo
