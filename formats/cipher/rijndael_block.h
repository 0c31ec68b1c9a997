#pragma once
// The two implementations of the block transform and of mode 0's whole
// blocks: a table-driven one that runs everywhere and one on the processor's
// AES instructions. Both take the round keys of rijndael_key_schedule.h as
// (rounds + 1) x 16 bytes and give identical output.

#include <cstddef>
#include <cstdint>

namespace talvo::rijndael {

// 14 rounds at most, so 15 round keys.
inline constexpr int kMaxRoundKeys = 15;

struct BlockTransforms {
    // One block, in and out may be the same.
    void (*encryptBlock)(const std::uint8_t *encryptKeys, int rounds, const std::uint8_t *in,
                         std::uint8_t *out);
    // Mode 0 over `blocks` whole blocks, updating the 16-byte feedback register.
    void (*encodeBlocks)(const std::uint8_t *encryptKeys, int rounds, std::uint8_t *feedback,
                         const std::uint8_t *in, std::uint8_t *out, std::size_t blocks);
    void (*decodeBlocks)(const std::uint8_t *decryptKeys, int rounds, std::uint8_t *feedback,
                         const std::uint8_t *in, std::uint8_t *out, std::size_t blocks);
};

extern const BlockTransforms kSoftwareTransforms;

// Built on x86 only, and only to be called where the processor has the AES
// instructions: use HardwareTransforms().
extern const BlockTransforms kAesNiTransforms;

// The AES-instruction transforms when this build has them and the processor
// supports them, else null.
const BlockTransforms *HardwareTransforms();

} // namespace talvo::rijndael
