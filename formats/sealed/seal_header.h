#pragma once
// The 24-byte header of a sealed buffer, all integers little-endian:
//   0 "AACS" | 4 packed size | 8 uncompressed size | 12 CRC | 16 mode |
//   17 CRC flag | 18 encrypted flag | 19 key-hash id | 20 extra length
// The payload starts after the header and `extra` further bytes.

#include "common/bytes.h"

#include <cstdint>
#include <optional>

namespace talvo {

struct SealHeader {
    std::uint32_t packedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t crc = 0;
    std::uint8_t mode = 0;
    bool hasCrc = false;
    bool encrypted = false;
    std::uint8_t keyHashId = 0; // written for the record; readers do not consult it
    std::uint32_t extraLength = 0;

    // Empty when the bytes are too short or do not start with "AACS".
    static std::optional<SealHeader> Parse(ByteSpan bytes);
    void WriteTo(Byte *out) const;
};

bool StartsWithSealMagic(ByteSpan bytes);

} // namespace talvo
