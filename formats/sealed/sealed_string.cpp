/*
 * Wraps the sealed-buffer calls for strings. Sealing returns either the raw sealed bytes or their
 * hexadecimal text. Opening or testing first turns the input back into sealed bytes, taking it raw
 * when it starts with the magic and as hex otherwise. Text bytes pass through unchanged both ways.
 */
#include "sealed/sealed_string.h"

#include "cipher/string_format.h"
#include "sealed/seal_header.h"
#include "sealed/sealed_buffer.h"

namespace talvo {

namespace {

// Raw sealed bytes are kept as they are; anything else is hexadecimal text.
Bytes SealedBytesOf(std::string_view source)
{
    if (StartsWithSealMagic(AsBytes(source)))
        return Bytes(source.begin(), source.end());
    return ConvertFromFormat(source, kFormatHex);
}

} // namespace

bool SealCompressAndEncryptString(std::string_view source, std::string &dest, std::string_view passPhrase,
                                  int mode, bool noCRC, bool asHex, TKeyHash keyHash)
{
    dest.clear();
    Bytes sealed;
    if (!SealCompressAndEncryptBuffer(AsBytes(source), sealed, AsBytes(passPhrase), mode, noCRC, keyHash))
        return false;
    // The raw form copies every byte into the string, including any zero bytes.
    dest = asHex ? ConvertToFormat(sealed, kFormatHex) : std::string(AsText(sealed));
    return true;
}

bool SealDecompressAndDecryptString(std::string_view source, std::string &dest, std::string_view passPhrase,
                                    TKeyHash keyHash)
{
    dest.clear();
    Bytes plain;
    if (!SealDecompressAndDecryptBuffer(SealedBytesOf(source), plain, AsBytes(passPhrase), keyHash))
        return false;
    dest.assign(AsText(plain));
    return true;
}

bool SealIsEncryptedString(std::string_view source)
{
    return SealIsEncryptedBuffer(SealedBytesOf(source));
}

} // namespace talvo
