/*
 * Implements the three-key stream cipher declared in the header, with zlib's CRC-32 table driving
 * the key updates. The keys start at their constants and are stirred by each password byte, then
 * by each plaintext byte, so both directions must pass the same bytes in the same order through
 * one key state.
 */
#include "zip/zip_classic_crypto.h"

#include "zip/zip_random.h"

#include <zlib.h>

namespace talvo::zip {
namespace {

// The CRC-32 table step, without inversion; the table is fetched once per
// buffer so the per-byte loop stays free of calls.
inline std::uint32_t CrcStep(const z_crc_t *table, std::uint32_t crc, Byte value)
{
    return std::uint32_t(table[(crc ^ value) & 0xFF]) ^ (crc >> 8);
}

inline void UpdateKeys(const z_crc_t *table, Byte value, ClassicKeys &keys)
{
    keys.key0 = CrcStep(table, keys.key0, value);
    keys.key1 = (keys.key1 + (keys.key0 & 0xFF)) * 134775813u + 1;
    keys.key2 = CrcStep(table, keys.key2, Byte(keys.key1 >> 24));
}

} // namespace

void ClassicUpdateKeys(Byte value, ClassicKeys &keys)
{
    UpdateKeys(get_crc_table(), value, keys);
}

Byte ClassicKeyStreamByte(const ClassicKeys &keys)
{
    // Setting bit 1 keeps t nonzero, and t stays below 65536, so the product fits in 32 bits; the
    // byte returned is its bits 8 to 15.
    const std::uint32_t t = (keys.key2 | 2) & 0xFFFF;
    return Byte((t * (t ^ 1)) >> 8);
}

void ClassicInitKeys(ByteSpan password, ClassicKeys &keys)
{
    keys = ClassicKeys{};
    for (const Byte b : password)
        ClassicUpdateKeys(b, keys);
}

void ClassicEncryptBuffer(MutableByteSpan buffer, ClassicKeys &keys)
{
    const z_crc_t *table = get_crc_table();
    for (Byte &b : buffer) {
        // The key byte is taken before the keys absorb the plaintext byte, which matches the
        // decrypt loop, where the keys absorb the byte just recovered.
        const Byte k = ClassicKeyStreamByte(keys);
        UpdateKeys(table, b, keys);
        b ^= k;
    }
}

void ClassicDecryptBuffer(MutableByteSpan buffer, ClassicKeys &keys)
{
    const z_crc_t *table = get_crc_table();
    for (Byte &b : buffer) {
        b ^= ClassicKeyStreamByte(keys);
        UpdateKeys(table, b, keys);
    }
}

Byte ClassicDecryptHeader(ByteSpan password, ClassicKeys &keys, MutableByteSpan header)
{
    ClassicInitKeys(password, keys);
    ClassicDecryptBuffer(header, keys);
    return header.back();
}

std::array<Byte, kClassicHeaderSize> ClassicEncryptionHeader(ByteSpan password, std::uint32_t crc32,
                                                             ClassicKeys &keys)
{
    std::array<Byte, kClassicHeaderSize> header;
    // Only the first ten bytes are random; encrypting the header advances the keys by all twelve.
    FillRandom(MutableByteSpan(header).first(kClassicHeaderSize - 2));
    header[kClassicHeaderSize - 2] = Byte(crc32 >> 16);
    header[kClassicHeaderSize - 1] = Byte(crc32 >> 24);
    ClassicInitKeys(password, keys);
    ClassicEncryptBuffer(header, keys);
    return header;
}

} // namespace talvo::zip
