#pragma once
// Sealed strings: a sealed buffer kept as upper-case hexadecimal text (or raw
// when it starts with "AACS"), the form of every stored password. Strings are
// 8-bit text (Windows-1252 bytes).

#include "cipher/key_hash.h"

#include <string>
#include <string_view>

namespace talvo {

bool SealCompressAndEncryptString(std::string_view source, std::string &dest,
                                  std::string_view passPhrase, int mode, bool noCRC, bool asHex,
                                  TKeyHash keyHash = kDefaultKeyHash);

// Raise EStringFormat for text that is neither raw nor hexadecimal, and
// ESealError on a length mismatch.
bool SealDecompressAndDecryptString(std::string_view source, std::string &dest,
                                    std::string_view passPhrase,
                                    TKeyHash keyHash = kDefaultKeyHash);
bool SealIsEncryptedString(std::string_view source);

} // namespace talvo
