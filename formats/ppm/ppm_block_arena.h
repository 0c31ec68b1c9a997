#pragma once
// The arena of one block: the calling thread's memory sized for the header's
// megabytes, counted in 12-byte units behind the null unit.

#include "ppm_arena.h"
#include "ppm_arena_memory.h"
#include "ppm_block_header.h"
#include "ppm_tables.h"

#include <cstdint>

namespace talvo::ppm {

struct BlockArena {
    Byte *memory;
    std::uint32_t units;
};

inline std::optional<BlockArena> BlockArenaFor(const BlockSettings &settings)
{
    const auto units = std::uint32_t(settings.memoryMB * kBytesPerMB / kUnitSize);
    Byte *memory = ArenaMemoryForThisThread(kArenaStart + std::size_t(units) * kUnitSize);
    if (memory == nullptr)
        return std::nullopt;
    return BlockArena{memory, units};
}

} // namespace talvo::ppm
