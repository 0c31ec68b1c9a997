/*
 * Opens the settings key on demand by decrypting the sealed constant with the pass phrase under
 * the given key hash. Every failure, whether a false return or an exception from the cipher or
 * seal layer, becomes an empty result.
 */
#include "secrets/settings_key.h"

#include "cipher/cipher_errors.h"
#include "sealed/seal_error.h"
#include "sealed/sealed_string.h"

namespace talvo {

SettingsKey::SettingsKey(std::string sealedConstant, std::string passPhrase)
    : sealedConstant_(std::move(sealedConstant)), passPhrase_(std::move(passPhrase))
{
}

std::optional<std::string> SettingsKey::Open(TKeyHash keyHash) const
{
    // An empty pass phrase yields no key without trying. Load leaves the pass phrase empty when it
    // has no Windows-1252 form.
    if (passPhrase_.empty()) {
        return std::nullopt;
    }
    std::string key;
    try {
        // A constant that opens to an empty key counts as unusable too.
        if (!SealDecompressAndDecryptString(sealedConstant_, key, passPhrase_, keyHash) || key.empty()) {
            return std::nullopt;
        }
    } catch (const EProtection &) {
        return std::nullopt;
    } catch (const ESealError &) {
        return std::nullopt;
    }
    return key;
}

} // namespace talvo
