/*
 * Seals and opens bzip2 payloads. Compression is one libbzip2 buffer call into a worst-case
 * buffer. Decompression streams into a BoundedOutput that grows up to limit plus one byte, and
 * keeps the result only if the stream ended within the limit.
 */
#include "sealed/seal_codecs.h"

#include <bzlib.h>

namespace talvo {

std::optional<Bytes> Bzip2Compress(ByteSpan data, int blockSize100k)
{
    // libbzip2's documented worst case: 1% larger plus 600 bytes.
    Bytes out(data.size() + data.size() / 100 + 600);
    auto outLength = static_cast<unsigned int>(out.size());
    const int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(out.data()), &outLength,
                                            const_cast<char *>(reinterpret_cast<const char *>(data.data())),
                                            static_cast<unsigned int>(data.size()), blockSize100k, 0, 0);
    // Any library error, such as BZ_OUTBUFF_FULL, or an empty result counts as failure.
    if (rc != BZ_OK || outLength == 0)
        return std::nullopt;
    out.resize(outLength);
    return out;
}

std::optional<Bytes> Bzip2Decompress(ByteSpan stream, std::uint32_t limit)
{
    bz_stream bz{};
    if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
        return std::nullopt;
    BoundedOutput output(limit, stream.size());
    bz.next_in = const_cast<char *>(reinterpret_cast<const char *>(stream.data()));
    bz.avail_in = static_cast<unsigned int>(stream.size());
    int rc = BZ_OK;
    std::size_t produced = 0;
    while (rc == BZ_OK) {
        const auto room = output.RoomAfter(produced);
        if (room.empty())
            break;
        bz.next_out = reinterpret_cast<char *>(room.data());
        bz.avail_out = static_cast<unsigned int>(room.size());
        rc = BZ2_bzDecompress(&bz);
        // total_out is cumulative over calls, so it is the offset where the next room starts.
        produced = std::size_t(bz.total_out_hi32) << 32 | bz.total_out_lo32;
        // Without this exit, a truncated stream would be called again with no input and make no
        // progress.
        if (rc == BZ_OK && bz.avail_in == 0 && bz.avail_out != 0)
            break; // input exhausted before the end of the stream
    }
    BZ2_bzDecompressEnd(&bz);
    // With limit 100 the room holds 101 bytes, so a stream yielding 101 bytes fails here.
    if (rc != BZ_STREAM_END || produced == 0 || produced > limit)
        return std::nullopt;
    return output.Take(produced);
}

} // namespace talvo
