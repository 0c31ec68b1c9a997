#pragma once
// Sealed buffers: a 24-byte header ("AACS", packed size, uncompressed size,
// CRC, mode, CRC flag, encrypted flag, key-hash id, extra length) followed by
// the payload, compressed by the mode and, with a pass phrase, encrypted with
// a fresh Rijndael cipher in feedback mode.
//
// Modes: 0 stored; 1, 2, 5 zlib level 1, 5, 9; 3, 4, 6 PPM order 5 / 25 MB,
// 13 / 100 MB, 2 / 10 MB; 7, 8, 9 bzip2 block size 2, 6, 9.

#include "common/bytes.h"
#include "cipher/key_hash.h"

#include <cstdint>

namespace talvo {

inline constexpr std::size_t kSealHeaderSize = 24;

// Seals source. False for empty input, an unknown mode or a codec failure.
bool SealCompressAndEncryptBuffer(ByteSpan source, Bytes &dest, ByteSpan passPhrase, int mode,
                                  bool noCRC, TKeyHash keyHash = kDefaultKeyHash);

// Opens a sealed buffer. False (dest empty) on a bad magic, a missing pass
// phrase, a codec failure or a CRC mismatch; raises ESealError with
// kSealLengthMessage when the buffer's length disagrees with its header.
bool SealDecompressAndDecryptBuffer(ByteSpan source, Bytes &dest, ByteSpan passPhrase,
                                    TKeyHash keyHash = kDefaultKeyHash);

bool SealIsEncryptedBuffer(ByteSpan bytes);

// Uncompressed bytes per PPM block and per buffer of a sealed file.
std::uint32_t SealBlockSize(int mode);

// The sealed formats' CRC-32: reflected EDB88320, running value from the
// caller, no final inversion ("abc" from 0 gives CA6598D0).
std::uint32_t SealUpdateCrc32(std::uint32_t crc, ByteSpan bytes);

} // namespace talvo
