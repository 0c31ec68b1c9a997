#pragma once
// The protection password ("motdepasseglobal"): a stored one must be typed
// before the main window shows.

#include "catalogue/language.h"
#include "config/config_document.h"

#include <QString>

#include <functional>
#include <optional>

namespace talvo {

// The typed password, or none when the user cancelled.
using TPasswordQuestion = std::function<std::optional<QString>()>;

// True when no protection password is stored (nothing is asked) or when the
// answer to `ask` equals it; a cancel or a wrong password gives false.
bool ProtectionPassed(const TXMLConfigType &settings, const TPasswordQuestion &ask);

// The question as a password dialog in `language`.
std::optional<QString> AskProtectionPassword(Language language);

} // namespace talvo
