/*
 * Decodes one PPM block: reads the header, takes the thread's arena, and runs the model over the
 * range decoder until dest is full or the model codes anything but a symbol, such as the end mark.
 */
#include "ppm_block_arena.h"
#include "ppm_block_header.h"
#include "ppm_codec.h"
#include "ppm_model_coding.h"
#include "ppm_range_decoder.h"

namespace talvo {

std::size_t PPMDecompressBlock(ByteSpan source, MutableByteSpan dest, PPMBlockStats *stats)
{
    const auto settings = ppm::ReadBlockHeader(source);
    if (!settings)
        return 0;
    const auto arena = ppm::BlockArenaFor(*settings);
    if (!arena)
        return 0;

    ppm::Model model(arena->memory, arena->units, settings->order);
    ppm::RangeDecoder decoder(source.subspan(ppm::kBlockHeaderSize));
    std::size_t written = 0;
    while (written < dest.size() && model.CodeSymbol(decoder) == ppm::CodeResult::Symbol) {
        dest[written++] = model.CodedSymbol();
        // The model advances before the decoder normalizes, the same order the encoder uses.
        model.Advance();
        decoder.Normalize();
    }
    if (stats != nullptr)
        stats->restarts = model.Restarts();
    return written;
}

} // namespace talvo
