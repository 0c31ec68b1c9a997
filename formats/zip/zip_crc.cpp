/*
 * Forwards ZIP CRC-32 updates to the shared, non-inverting register routine.
 */
#include "zip/zip_crc.h"

#include "common/crc32_register.h"

namespace talvo::zip {

std::uint32_t ZipCrc32Update(std::uint32_t crc, ByteSpan data) { return UpdateCrc32Register(crc, data); }

} // namespace talvo::zip
