// Runner for single PPM blocks: the decoded bytes and the number of restarts.
#include "vector_kinds.h"

#include "ppm/ppm_codec.h"

namespace talvo::vectors {

VectorResult RunPpmBlockCase(const VectorCase &c)
{
    const Bytes block = c.FileBytes("file");
    const auto &expected = c.Expected();
    // Room beyond the expected size: the block's own end mark must stop the decoder.
    Bytes decoded(expected.value("plain_size", std::size_t(0)) + 64);
    PPMBlockStats stats;
    decoded.resize(PPMDecompressBlock(block, decoded, &stats));
    if (expected.contains("restarts") && expected["restarts"].get<int>() != stats.restarts)
        return Fail("restarts " + std::to_string(stats.restarts) + ", expected " +
                    std::to_string(expected["restarts"].get<int>()));
    return CheckPlain(c, decoded);
}

} // namespace talvo::vectors
