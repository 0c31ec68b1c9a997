/*
 * Turns a mode number into its codec settings by indexing a fixed table, so a row's position is
 * the number stored in sealed headers.
 */
#include "sealed/seal_modes.h"
#include "sealed/sealed_buffer.h"

#include <array>

namespace talvo {

namespace {
constexpr std::uint32_t KiB = 1024;
constexpr std::uint32_t MiB = 1024 * KiB;

// Row fields: codec, level, PPM order, PPM MB, block size.
constexpr std::array<SealMode, 10> kModes = {{
    {SealCodec::Stored, 0, 0, 0, 1 * MiB},
    {SealCodec::Zlib, 1, 0, 0, 512 * KiB},
    {SealCodec::Zlib, 5, 0, 0, 1 * MiB},
    {SealCodec::Ppm, 0, 5, 25, 1 * MiB},
    {SealCodec::Ppm, 0, 13, 100, 1536 * KiB},
    {SealCodec::Zlib, 9, 0, 0, 1536 * KiB},
    {SealCodec::Ppm, 0, 2, 10, 512 * KiB},
    {SealCodec::Bzip2, 2, 0, 0, 512 * KiB},
    {SealCodec::Bzip2, 6, 0, 0, 1 * MiB},
    {SealCodec::Bzip2, 9, 0, 0, 1536 * KiB},
}};
} // namespace

std::optional<SealMode> SealModeOf(int mode)
{
    if (mode < 0 || mode >= int(kModes.size()))
        return std::nullopt;
    return kModes[std::size_t(mode)];
}

std::uint32_t SealBlockSize(int mode)
{
    const auto m = SealModeOf(mode);
    // An unknown mode still gets a block size of 1 MiB rather than failing.
    return m ? m->blockSize : 1 * MiB;
}

} // namespace talvo
