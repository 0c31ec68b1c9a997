#include "ppm/ppm_codec.h"
#include "sealed/seal_codecs.h"

#include <algorithm>

namespace talvo {

namespace {
// Room for one coded block: incompressible data grows by a small fraction.
std::size_t CodedBlockRoom(std::size_t plainSize) { return plainSize + plainSize / 8 + 256; }
} // namespace

std::optional<Bytes> PpmPayloadCompress(ByteSpan data, const SealMode &mode)
{
    Bytes payload(4);
    WriteU32LE(payload.data(), std::uint32_t(data.size()));
    for (std::size_t offset = 0; offset < data.size(); offset += mode.blockSize) {
        const auto piece = data.subspan(offset, std::min<std::size_t>(mode.blockSize, data.size() - offset));
        const std::size_t slot = payload.size();
        payload.resize(slot + 4 + CodedBlockRoom(piece.size()));
        const std::size_t packed =
            PPMCompressBlock(piece, MutableByteSpan(payload).subspan(slot + 4), mode.ppmMemoryMB, mode.ppmOrder);
        if (packed == 0)
            return std::nullopt;
        WriteU32LE(payload.data() + slot, std::uint32_t(packed));
        payload.resize(slot + 4 + packed);
    }
    if (payload.size() <= 4)
        return std::nullopt;
    return payload;
}

std::optional<Bytes> PpmPayloadDecompress(ByteSpan payload, std::uint32_t expectedSize, const SealMode &mode)
{
    if (payload.size() < 4)
        return std::nullopt;
    // Neither the payload's own size field nor the header may be exceeded.
    const std::size_t capacity = std::min(ReadU32LE(payload.data()), expectedSize);
    Bytes out;
    std::size_t produced = 0;
    std::size_t offset = 4;
    while (offset < payload.size()) {
        if (payload.size() - offset < 4)
            return std::nullopt;
        const std::size_t length = ReadU32LE(payload.data() + offset);
        offset += 4;
        if (length > payload.size() - offset)
            return std::nullopt;
        // A block codes at most one block size of data; grow the output one block at a time.
        const std::size_t room = std::min<std::size_t>(mode.blockSize, capacity - produced);
        out.resize(produced + room);
        produced += PPMDecompressBlock(payload.subspan(offset, length), MutableByteSpan(out).subspan(produced, room));
        offset += length;
    }
    if (produced != expectedSize)
        return std::nullopt;
    out.resize(produced);
    return out;
}

} // namespace talvo
