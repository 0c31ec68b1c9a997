/*
 * Reads and writes the fixed 24-byte sealed header at fixed little-endian offsets. Parse and
 * WriteTo share the same layout, so a written header parses back to the same fields.
 */
#include "sealed/seal_header.h"
#include "sealed/sealed_buffer.h"

#include <algorithm>
#include <array>

namespace talvo {

namespace {
constexpr std::array<Byte, 4> kMagic = {'A', 'A', 'C', 'S'};
}

bool StartsWithSealMagic(ByteSpan bytes)
{
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

std::optional<SealHeader> SealHeader::Parse(ByteSpan bytes)
{
    // Checking the size first keeps every fixed read, up to offset 23, inside the bytes.
    if (bytes.size() < kSealHeaderSize || !StartsWithSealMagic(bytes))
        return std::nullopt;
    const Byte *p = bytes.data();
    SealHeader h;
    h.packedSize = ReadU32LE(p + 4);
    h.uncompressedSize = ReadU32LE(p + 8);
    h.crc = ReadU32LE(p + 12);
    h.mode = p[16];
    // Any nonzero flag byte reads as set; WriteTo writes 1.
    h.hasCrc = p[17] != 0;
    h.encrypted = p[18] != 0;
    h.keyHashId = p[19];
    h.extraLength = ReadU32LE(p + 20);
    return h;
}

void SealHeader::WriteTo(Byte *out) const
{
    std::copy(kMagic.begin(), kMagic.end(), out);
    WriteU32LE(out + 4, packedSize);
    WriteU32LE(out + 8, uncompressedSize);
    WriteU32LE(out + 12, crc);
    out[16] = mode;
    out[17] = hasCrc ? 1 : 0;
    out[18] = encrypted ? 1 : 0;
    out[19] = keyHashId;
    WriteU32LE(out + 20, extraLength);
}

} // namespace talvo
