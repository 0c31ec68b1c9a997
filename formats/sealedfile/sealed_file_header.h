#pragma once
// The 128-byte header of a sealed file, integers little-endian:
//   0 "EHFS" | 8 encrypted flag | 9 CRC of the plain check block |
//   13 mode of the buffers | 14 extra length | 28 check block (100 bytes)
// The mode byte and bytes 4..7 and 18..27 carry nothing the reader needs. The sealed buffers
// follow after `extra` further bytes, each a 24-byte header and its payload.
// The check block is encrypted like a buffer payload, so a wrong pass phrase
// or key hash shows before any data is opened.

#include "cipher/key_hash.h"
#include "common/bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace talvo {

inline constexpr std::size_t kSealedFileHeaderSize = 128;
inline constexpr std::size_t kSealedFileCheckBlockSize = 100;

struct TSealedFileHeader {
    bool encrypted = false;
    std::uint32_t checkCrc = 0;
    std::uint32_t extraLength = 0;
    std::array<Byte, kSealedFileCheckBlockSize> checkBlock{};

    // Empty when the magic is not "EHFS".
    static std::optional<TSealedFileHeader> Parse(std::span<const Byte, kSealedFileHeaderSize> bytes);

    // Whether the check block, decrypted under this pass phrase and key hash,
    // has the recorded CRC (the sealed formats' CRC, started at 0).
    bool PassPhraseMatches(ByteSpan passPhrase, TKeyHash keyHash) const;
};

} // namespace talvo
