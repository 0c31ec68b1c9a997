/*
 * Sealing takes a CRC of the plain bytes, compresses them with the mode's codec, encrypts the
 * result in place when a pass phrase is given, and writes the header then the payload. Opening
 * runs the same steps backwards. It parses the header, insists the buffer length matches it, and
 * decrypts. It then decompresses with the header's uncompressed size as the output limit and
 * checks the CRC against the plain result.
 */
#include "sealed/sealed_buffer.h"

#include "cipher/cipher_rijndael.h"
#include "common/crc32_register.h"
#include "sealed/seal_codecs.h"
#include "sealed/seal_error.h"
#include "sealed/seal_header.h"
#include "sealed/seal_modes.h"

#include <algorithm>

namespace talvo {

namespace {

std::optional<Bytes> Compress(ByteSpan data, const SealMode &mode)
{
    switch (mode.codec) {
    case SealCodec::Stored:
        return Bytes(data.begin(), data.end());
    case SealCodec::Zlib:
        return ZlibCompress(data, mode.level);
    case SealCodec::Bzip2:
        return Bzip2Compress(data, mode.level);
    case SealCodec::Ppm:
        return PpmPayloadCompress(data, mode);
    }
    return std::nullopt;
}

// Takes the payload by value so the stored mode can hand it straight back without another copy.
std::optional<Bytes> Decompress(Bytes payload, const SealHeader &header, const SealMode &mode)
{
    switch (mode.codec) {
    case SealCodec::Stored:
        return payload;
    case SealCodec::Zlib:
        return ZlibDecompress(payload, header.uncompressedSize);
    case SealCodec::Bzip2:
        return Bzip2Decompress(payload, header.uncompressedSize);
    case SealCodec::Ppm:
        return PpmPayloadDecompress(payload, header.uncompressedSize, mode);
    }
    return std::nullopt;
}

// A fresh cipher per buffer, so every buffer starts from the initial feedback.
void Encrypt(MutableByteSpan payload, ByteSpan passPhrase, TKeyHash keyHash)
{
    TCipher_Rijndael cipher(passPhrase, keyHash);
    cipher.EncodeBuffer(payload, payload);
}

void Decrypt(MutableByteSpan payload, ByteSpan passPhrase, TKeyHash keyHash)
{
    TCipher_Rijndael cipher(passPhrase, keyHash);
    cipher.DecodeBuffer(payload, payload);
}

} // namespace

std::uint32_t SealUpdateCrc32(std::uint32_t crc, ByteSpan bytes) { return UpdateCrc32Register(crc, bytes); }

bool SealIsEncryptedBuffer(ByteSpan bytes)
{
    // This needs only 19 bytes, so that the encrypted flag at offset 18 exists, not a full header.
    return bytes.size() > 18 && StartsWithSealMagic(bytes) && bytes[18] != 0;
}

bool SealCompressAndEncryptBuffer(ByteSpan source, Bytes &dest, ByteSpan passPhrase, int mode, bool noCRC,
                                  TKeyHash keyHash)
{
    dest.clear();
    const auto sealMode = SealModeOf(mode);
    // Header sizes are 32-bit, so larger input cannot be described.
    if (source.empty() || !sealMode || source.size() > UINT32_MAX)
        return false;

    SealHeader header;
    header.uncompressedSize = std::uint32_t(source.size());
    header.mode = std::uint8_t(mode);
    if (!noCRC) {
        header.hasCrc = true;
        // The CRC covers the plain input and starts from 0; with noCRC both fields stay zero.
        header.crc = SealUpdateCrc32(0, source);
    }
    auto payload = Compress(source, *sealMode);
    if (!payload || payload->size() > UINT32_MAX)
        return false;
    if (!passPhrase.empty()) {
        header.encrypted = true;
        header.keyHashId = std::uint8_t(keyHash);
        Encrypt(*payload, passPhrase, keyHash);
    }
    // Set after encryption, which works in place. extraLength stays 0, so the payload follows the
    // header directly.
    header.packedSize = std::uint32_t(payload->size());

    dest.resize(kSealHeaderSize + payload->size());
    header.WriteTo(dest.data());
    std::copy(payload->begin(), payload->end(), dest.begin() + kSealHeaderSize);
    return true;
}

bool SealDecompressAndDecryptBuffer(ByteSpan source, Bytes &dest, ByteSpan passPhrase, TKeyHash keyHash)
{
    dest.clear();
    const auto header = SealHeader::Parse(source);
    if (!header)
        return false;
    // In 64 bits, so that no header can wrap the sum onto the real length.
    const std::uint64_t payloadOffset = kSealHeaderSize + std::uint64_t(header->extraLength);
    // With extraLength 0 and packedSize 100, the source must be exactly 124 bytes; any other
    // length throws instead of returning false.
    if (payloadOffset + header->packedSize != source.size())
        throw ESealError(kSealLengthMessage);

    Bytes payload(source.begin() + std::ptrdiff_t(payloadOffset), source.end());
    if (header->encrypted) {
        // A wrong pass phrase is not checked here; only the later decompression and CRC steps can
        // reject it.
        if (passPhrase.empty())
            return false;
        Decrypt(payload, passPhrase, keyHash);
    }
    const auto sealMode = SealModeOf(header->mode);
    if (!sealMode)
        return false;
    auto plain = Decompress(std::move(payload), *header, *sealMode);
    if (!plain)
        return false;
    if (header->hasCrc && SealUpdateCrc32(0, *plain) != header->crc)
        return false;
    // Every false return leaves dest empty because it was cleared on entry.
    dest = std::move(*plain);
    return true;
}

} // namespace talvo
