/*
 * Wraps zlib for the sealed formats: one-shot compression into a worst-case-sized buffer, and
 * decompression that stops at a caller-given limit so a header's claimed size bounds the output.
 * Both return nullopt on any codec failure or empty result.
 */
#include "sealed/seal_codecs.h"

#include <zlib.h>

namespace talvo {

std::optional<Bytes> ZlibCompress(ByteSpan data, int level)
{
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst case, so a single Z_FINISH call is enough.
    Bytes out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Bytef *>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END || out.empty())
        return std::nullopt;
    return out;
}

std::optional<Bytes> ZlibDecompress(ByteSpan stream, std::uint32_t limit)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    BoundedOutput output(limit, stream.size());
    z.next_in = const_cast<Bytef *>(stream.data());
    z.avail_in = uInt(stream.size());
    int rc = Z_OK;
    std::size_t produced = 0;
    while (rc == Z_OK) {
        // An empty room ends the loop with rc still Z_OK, which the final check refuses.
        const auto room = output.RoomAfter(produced);
        if (room.empty())
            break;
        z.next_out = room.data();
        z.avail_out = uInt(room.size());
        rc = inflate(&z, Z_NO_FLUSH);
        produced = z.total_out;
        if (rc == Z_BUF_ERROR && z.avail_out != 0)
            break; // input exhausted before the end of the stream
        // A buffer error with no output space left only means the room was filled, so the loop
        // asks for more.
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&z);
    // Success needs the stream's real end, at least one byte, and no more than limit.
    if (rc != Z_STREAM_END || produced == 0 || produced > limit)
        return std::nullopt;
    return output.Take(produced);
}

} // namespace talvo
