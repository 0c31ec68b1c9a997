#pragma once
// Round keys of the sealed formats' Rijndael.
//
// The expansion follows FIPS-197 for 16- and 24-byte keys. For 25- to 32-byte
// keys (every RIPEMD-256 digest) it is the sealed schedule, which stored data
// depends on: each update step chains all eight key words, then mixes
// SubWord(k3) into k4 and chains k5..k7 a second time. Its expanded key equals
// FIPS-197 AES-256's up to word 11 and differs from word 12 on.
//
// Decryption keys are those of FIPS-197's equivalent inverse cipher: the
// encryption keys in reverse order, InvMixColumns applied to all but the first
// and the last. Round keys are kept as bytes in FIPS-197 order, the layout the
// processor's AES instructions load directly.

#include "cipher/rijndael_block.h"
#include "common/bytes.h"

#include <cstddef>

namespace talvo::rijndael {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kMaxKeySize = 32;

struct RoundKeys {
    int rounds = 0;
    // Rounds + 1 keys of 16 bytes, one after the other; the rest stays zero.
    alignas(16) Byte encrypt[kMaxRoundKeys * kBlockSize] = {};
    alignas(16) Byte decrypt[kMaxRoundKeys * kBlockSize] = {};
};

// 10 rounds up to 16 key bytes, 12 up to 24, else 14.
int RoundsForKeySize(std::size_t keySize);

// `key` is at most kMaxKeySize bytes; shorter keys are zero-padded.
void ExpandKey(ByteSpan key, RoundKeys &keys);

} // namespace talvo::rijndael
