/*
 * Decodes the fixed 128-byte sealed file header and tests a pass phrase against its check block.
 * Parse checks only the magic and copies fields from fixed offsets; PassPhraseMatches decrypts the
 * check block with a fresh cipher and compares the CRC of the result with the recorded one.
 */
#include "sealedfile/sealed_file_header.h"

#include "cipher/cipher_rijndael.h"
#include "sealed/sealed_buffer.h"

#include <algorithm>

namespace talvo {

namespace {
constexpr std::size_t kEncryptedOffset = 8;
constexpr std::size_t kCheckCrcOffset = 9;
constexpr std::size_t kExtraOffset = 14;
constexpr std::size_t kCheckBlockOffset = 28;
} // namespace

std::optional<TSealedFileHeader> TSealedFileHeader::Parse(std::span<const Byte, kSealedFileHeaderSize> bytes)
{
    if (AsText(bytes.first(4)) != "EHFS")
        return std::nullopt;
    TSealedFileHeader header;
    header.encrypted = bytes[kEncryptedOffset] != 0;
    header.checkCrc = ReadU32LE(&bytes[kCheckCrcOffset]);
    header.extraLength = ReadU32LE(&bytes[kExtraOffset]);
    std::copy_n(&bytes[kCheckBlockOffset], kSealedFileCheckBlockSize, header.checkBlock.begin());
    return header;
}

bool TSealedFileHeader::PassPhraseMatches(ByteSpan passPhrase, TKeyHash keyHash) const
{
    std::array<Byte, kSealedFileCheckBlockSize> plain{};
    // A new cipher per call starts from the key's initial state.
    TCipher_Rijndael cipher(passPhrase, keyHash);
    cipher.DecodeBuffer(checkBlock, plain);
    return SealUpdateCrc32(0, plain) == checkCrc;
}

} // namespace talvo
