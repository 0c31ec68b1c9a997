#pragma once
// PKWARE traditional ("classic") encryption: three CRC-driven 32-bit keys and a
// 12-byte encryption header before the entry's data. One key state per entry.

#include "common/bytes.h"

#include <array>
#include <cstdint>

namespace talvo::zip {

inline constexpr std::size_t kClassicHeaderSize = 12;

struct ClassicKeys {
    std::uint32_t key0 = 0x12345678;
    std::uint32_t key1 = 0x23456789;
    std::uint32_t key2 = 0x34567890;
};

void ClassicUpdateKeys(Byte value, ClassicKeys &keys);
Byte ClassicKeyStreamByte(const ClassicKeys &keys);
void ClassicInitKeys(ByteSpan password, ClassicKeys &keys);

void ClassicEncryptBuffer(MutableByteSpan buffer, ClassicKeys &keys);
void ClassicDecryptBuffer(MutableByteSpan buffer, ClassicKeys &keys);

// Sets the keys from the password and decrypts the header in place; the keys
// are then ready for the entry's data. Returns the decrypted check byte.
Byte ClassicDecryptHeader(ByteSpan password, ClassicKeys &keys, MutableByteSpan header);

// Sets the keys from the password and returns the encrypted header of an
// entry: ten random bytes, then bits 16-23 and 24-31 of its CRC-32. The keys
// are then ready for the entry's data.
std::array<Byte, kClassicHeaderSize> ClassicEncryptionHeader(ByteSpan password, std::uint32_t crc32,
                                                             ClassicKeys &keys);

} // namespace talvo::zip
