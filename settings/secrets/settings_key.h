#pragma once
// The settings key seals every stored password. It is not kept: each use
// opens a sealed constant with a pass phrase under the key hash of the form
// being read or written (RIPEMD-128 for X, RIPEMD-256 for X + "256"), so the
// two forms are sealed under two different keys.

#include "cipher/key_hash.h"

#include <optional>
#include <string>

namespace talvo {

class SettingsKey {
public:
    // The sealed constant as 60 upper-case hexadecimal digits (a mode-0,
    // CRC-less, encrypted sealed buffer of 6 bytes) and its 6-byte pass phrase.
    SettingsKey(std::string sealedConstant, std::string passPhrase);

    // Empty when the constant does not open: then nothing may be sealed.
    std::optional<std::string> Open(TKeyHash keyHash) const;

private:
    std::string sealedConstant_;
    std::string passPhrase_;
};

} // namespace talvo
