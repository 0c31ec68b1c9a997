// Decodes arbitrary bytes as one PPM block, with any order and memory size the
// header can name. Decoding must end, write no more than the room it is given
// and touch no memory outside its buffers. Whatever it produces must then
// survive a round trip through the encoder with the same settings, restarts
// included: both coders run the same model on the same symbols.
#include "ppm/ppm_codec.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace talvo;
    const ByteSpan block(data, size);
    // Room grows with the input so that short inputs stay fast, up to what a
    // 1 MB arena needs to fill and restart; one guard byte past it.
    const std::size_t room = std::min<std::size_t>(128 * 1024, 16 * size);
    Bytes decoded(room + 1, 0xA5);
    PPMBlockStats decodeStats;
    const std::size_t produced =
        PPMDecompressBlock(block, MutableByteSpan(decoded).first(room), &decodeStats);
    if (produced > room || decoded[room] != 0xA5)
        std::abort();
    if (produced == 0)
        return 0;
    decoded.resize(produced);

    const std::uint32_t header = ReadU32LE(data);
    const int order = int(header & 0xF) + 1;
    const int memoryMB = int(header >> 4 & 0xFF) + 1;
    Bytes encoded(produced + produced / 8 + 256);
    PPMBlockStats encodeStats;
    const std::size_t packed = PPMCompressBlock(decoded, encoded, memoryMB, order, &encodeStats);
    if (packed == 0)
        std::abort();
    encoded.resize(packed);
    Bytes again(produced + 1);
    PPMBlockStats againStats;
    if (PPMDecompressBlock(encoded, again, &againStats) != produced ||
        !std::equal(decoded.begin(), decoded.end(), again.begin()) ||
        againStats.restarts != encodeStats.restarts)
        std::abort();
    return 0;
}
