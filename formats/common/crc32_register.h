#pragma once
// The CRC-32 register of polynomial EDB88320 (reflected) run plain: no
// inversion on entry or exit. The sealed formats use it as it stands; ZIP
// starts it at FFFFFFFF and inverts the result.

#include "common/bytes.h"

#include <zlib.h>

#include <cstdint>

namespace talvo {

inline std::uint32_t UpdateCrc32Register(std::uint32_t crc, ByteSpan bytes)
{
    if (bytes.empty())
        return crc;
    // zlib inverts on entry and exit; undo both.
    return ~std::uint32_t(crc32_z(~crc & 0xFFFFFFFFu, bytes.data(), bytes.size()));
}

} // namespace talvo
