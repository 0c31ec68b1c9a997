// Decodes arbitrary bytes as a delta stream. The input's first two bytes give
// the reference's length (little-endian), the reference follows, the delta is
// the rest. Decoding must end, touch no memory outside its buffers, and its
// progress reports must add up to no more than the delta's length.
// Seeds: each sample vector of testdata/vectors/sealed-sample/delta in this
// form (reference cut to 65535 bytes).
#include "delta/delta_decoder.h"
#include "common/memory_stream.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace talvo;
    if (size < 2)
        return 0;
    const ByteSpan input(data, size);
    const std::size_t referenceLength = std::min<std::size_t>(input[0] | input[1] << 8, size - 2);
    TMemorySource reference(input.subspan(2, referenceLength));
    const ByteSpan deltaBytes = input.subspan(2 + referenceLength);
    TMemorySource delta(deltaBytes);
    TMemorySink output;
    std::int64_t reported = 0;
    try {
        DeltaDecode(delta, reference, output, [&](std::int32_t consumed) {
            if (consumed < 0)
                std::abort();
            reported += consumed;
        });
    } catch (const EDeltaError &) {
        // A bad block: the expected refusal.
    }
    if (reported > std::int64_t(deltaBytes.size()))
        std::abort();
    return 0;
}
