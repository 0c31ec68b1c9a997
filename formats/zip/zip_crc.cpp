#include "zip/zip_crc.h"

#include <zlib.h>

namespace talvo::zip {

std::uint32_t ZipCrc32Update(std::uint32_t crc, ByteSpan data)
{
    // zlib inverts on entry and exit; undo both so the register runs plain.
    return ~std::uint32_t(crc32_z(~crc & 0xFFFFFFFFu, data.data(), data.size()));
}

} // namespace talvo::zip
