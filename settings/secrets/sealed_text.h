#pragma once
// Stored passwords: the Windows-1252 bytes of the password sealed with the
// settings key (mode 0, no CRC) and kept as upper-case hexadecimal text.

#include "cipher/key_hash.h"
#include "secrets/settings_key.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace talvo {

// Raised instead of storing a password that would not open again.
class ESealRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Empty for an empty value. Raises ESealRefused when the settings key is not
// usable or the value holds a character outside Windows-1252.
QString SealStoredText(const QString &value, const SettingsKey &key, TKeyHash keyHash);

// Whether SealStoredText takes the value's characters: each has a
// Windows-1252 byte. A window refuses the other values with a message.
bool SealableText(const QString &value);

// Nothing when a text that is not empty does not open or the key is not
// usable; an empty text opens as the empty value. Raises EStringFormat for
// text that is not hexadecimal and ESealError on a length mismatch.
std::optional<QString> TryOpenStoredText(const QString &text, const SettingsKey &key, TKeyHash keyHash);
// The same, empty when the text does not open.
QString OpenStoredText(const QString &text, const SettingsKey &key, TKeyHash keyHash);

// SealIsEncryptedString on the text; raises EStringFormat for text that is
// not hexadecimal.
bool IsSealedText(const QString &text);

} // namespace talvo
