#pragma once
// The ZIP CRC-32 register: the reflected table of polynomial 0xEDB88320
// applied without inversion. Callers start from 0xFFFFFFFF and invert the
// result, as the format requires.

#include "common/bytes.h"

#include <cstdint>

namespace talvo::zip {

std::uint32_t ZipCrc32Update(std::uint32_t crc, ByteSpan data);

} // namespace talvo::zip
