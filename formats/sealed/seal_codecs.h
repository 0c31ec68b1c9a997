#pragma once
// The compressors behind the sealed-buffer modes, over whole buffers.
// Decompressors never produce more than `limit` bytes and allocate in step
// with what they really produce, so a header that lies costs no memory.

#include "common/bytes.h"
#include "sealed/seal_modes.h"

#include <cstdint>
#include <optional>

namespace talvo {

std::optional<Bytes> ZlibCompress(ByteSpan data, int level);
std::optional<Bytes> ZlibDecompress(ByteSpan stream, std::uint32_t limit);

std::optional<Bytes> Bzip2Compress(ByteSpan data, int blockSize100k);
std::optional<Bytes> Bzip2Decompress(ByteSpan stream, std::uint32_t limit);

// PPM payload: the uncompressed size, then for each piece of at most
// mode.blockSize bytes its packed length and the coded block.
std::optional<Bytes> PpmPayloadCompress(ByteSpan data, const SealMode &mode);
// The result holds exactly `expectedSize` bytes or is empty.
std::optional<Bytes> PpmPayloadDecompress(ByteSpan payload, std::uint32_t expectedSize,
                                          const SealMode &mode);

// Output buffer that grows by doubling up to a hard limit plus one byte: a
// decompressor that fills that byte has found a stream longer than allowed.
class BoundedOutput {
public:
    BoundedOutput(std::uint32_t limit, std::size_t inputSize);
    // Room after `used` bytes; grows when full. Empty span when the room is used up.
    MutableByteSpan RoomAfter(std::size_t used);
    Bytes Take(std::size_t used);

private:
    Bytes buffer_;
    std::size_t limit_;
};

} // namespace talvo
