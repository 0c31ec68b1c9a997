/*
 * Codes one PPM block. It checks the settings, writes the header, and codes each source byte and
 * then the end mark through the model and range encoder.
 */
#include "ppm_block_arena.h"
#include "ppm_block_header.h"
#include "ppm_codec.h"
#include "ppm_model_coding.h"
#include "ppm_range_encoder.h"

namespace talvo {

std::size_t PPMCompressBlock(ByteSpan source, MutableByteSpan dest, int memoryMB, int order,
                             PPMBlockStats *stats)
{
    const ppm::BlockSettings settings{order, memoryMB};
    if (!ppm::IsValid(settings) || dest.size() < ppm::kBlockHeaderSize)
        return 0;
    const auto arena = ppm::BlockArenaFor(settings);
    if (!arena)
        return 0;
    WriteU32LE(dest.data(), ppm::MakeBlockHeader(settings));

    ppm::Model model(arena->memory, arena->units, order);
    ppm::RangeEncoder encoder(dest.subspan(ppm::kBlockHeaderSize));
    for (const Byte symbol : source) {
        encoder.SetSymbol(symbol);
        if (model.CodeSymbol(encoder) != ppm::CodeResult::Symbol)
            return 0;
        model.Advance();
        encoder.Normalize();
    }
    encoder.SetSymbol(ppm::kEndOfBlock);
    // The end mark must come back as EndOfBlock, or the decoder would not stop at it.
    if (model.CodeSymbol(encoder) != ppm::CodeResult::EndOfBlock)
        return 0;
    encoder.Flush();
    // The range encoder's failure state is checked only once, after Flush; output that did not fit
    // in dest makes the call return 0.
    if (encoder.Failed())
        return 0;
    if (stats != nullptr)
        stats->restarts = model.Restarts();
    // The header's 4 bytes are part of the packed length.
    return ppm::kBlockHeaderSize + encoder.Written();
}

} // namespace talvo
