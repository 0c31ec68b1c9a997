#pragma once
// The 4-byte header of a PPM block, little-endian: bits 0-3 model order - 1,
// bits 4-11 memory size in MB - 1, bits 12-31 the variant (6, letter G).

#include "common/bytes.h"

#include <cstdint>
#include <optional>

namespace talvo::ppm {

inline constexpr std::size_t kBlockHeaderSize = 4;
inline constexpr std::uint32_t kVariantG = 6;
inline constexpr int kMaxOrder = 16;
inline constexpr int kMaxMemoryMB = 256;
inline constexpr std::size_t kBytesPerMB = 1048576;

struct BlockSettings {
    int order;
    int memoryMB;
};

inline bool IsValid(const BlockSettings &settings)
{
    return settings.order >= 1 && settings.order <= kMaxOrder && settings.memoryMB >= 1 &&
           settings.memoryMB <= kMaxMemoryMB;
}

// Nothing when the block is shorter than its header or of another variant.
inline std::optional<BlockSettings> ReadBlockHeader(ByteSpan block)
{
    if (block.size() < kBlockHeaderSize)
        return std::nullopt;
    const std::uint32_t header = ReadU32LE(block.data());
    if (header >> 12 != kVariantG)
        return std::nullopt;
    return BlockSettings{int(header & 0xF) + 1, int(header >> 4 & 0xFF) + 1};
}

inline std::uint32_t MakeBlockHeader(const BlockSettings &settings)
{
    return kVariantG << 12 | std::uint32_t(settings.memoryMB - 1) << 4 | std::uint32_t(settings.order - 1);
}

} // namespace talvo::ppm
