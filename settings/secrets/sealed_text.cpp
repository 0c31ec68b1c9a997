/*
 * Seals and opens stored passwords. The text becomes Windows-1252 bytes, the settings key is
 * opened under the requested key hash, and the sealed-string library compresses and encrypts the
 * bytes to hexadecimal, or reverses the steps. Sealing raises ESealRefused, while opening returns
 * nothing. A write therefore never stores a value that would not open again, and a read can fall
 * back to another value.
 */
#include "secrets/sealed_text.h"

#include "sealed/sealed_string.h"
#include "text/windows1252.h"

namespace talvo {
namespace {

constexpr int kStoredMode = 0;
constexpr bool kNoCrc = true;
constexpr bool kAsHex = true;

} // namespace

QString SealStoredText(const QString &value, const SettingsKey &key, TKeyHash keyHash)
{
    // This check comes before the key is opened, so an empty password stores as empty text even
    // when no key is usable.
    if (value.isEmpty()) {
        return {};
    }
    const auto bytes = ToWindows1252(value);
    if (!bytes) {
        throw ESealRefused("The password holds a character outside the Windows-1252 code page.");
    }
    const auto settingsKey = key.Open(keyHash);
    if (!settingsKey) {
        throw ESealRefused("No usable settings key: the password was not stored.");
    }
    std::string sealed;
    if (!SealCompressAndEncryptString(*bytes, sealed, *settingsKey, kStoredMode, kNoCrc, kAsHex, keyHash)) {
        throw ESealRefused("The password could not be sealed.");
    }
    return QString::fromLatin1(sealed);
}

bool SealableText(const QString &value)
{
    return ToWindows1252(value).has_value();
}

std::optional<QString> TryOpenStoredText(const QString &text, const SettingsKey &key, TKeyHash keyHash)
{
    // Empty text opens as the empty value before the key is checked, so a missing password reads
    // as empty even without a usable key.
    if (text.isEmpty()) {
        return QString();
    }
    const auto settingsKey = key.Open(keyHash);
    if (!settingsKey) {
        return std::nullopt;
    }
    std::string opened;
    if (!SealDecompressAndDecryptString(text.toLatin1().toStdString(), opened, *settingsKey, keyHash)) {
        return std::nullopt;
    }
    return FromWindows1252(opened);
}

QString OpenStoredText(const QString &text, const SettingsKey &key, TKeyHash keyHash)
{
    // This collapses a text that did not open and an empty password into the same empty result.
    return TryOpenStoredText(text, key, keyHash).value_or(QString());
}

bool IsSealedText(const QString &text)
{
    return SealIsEncryptedString(text.toLatin1().toStdString());
}

} // namespace talvo
