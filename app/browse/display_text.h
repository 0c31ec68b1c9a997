#pragma once
// Remote names and dates as the list shows them.

#include "dates/date_time.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <string_view>

namespace talvo {

// A remote name's bytes as text, decoded as the session decodes the paths
// it lists (UTF-8, a malformed sequence shown as U+FFFD), so that a folder's
// path built here matches the one the worker reports once inside it.
QString RemoteNameText(std::string_view bytes);

// The text with every control character, line or paragraph separator and
// explicit bidirectional override shown as U+FFFD, so that a name holding a
// line break or an escape stays one line of the list, and no name reorders
// the characters shown after its own.
QString VisibleName(const QString &text);

// The locale's short date and long time (without a time-zone name).
QString DateTimeText(TDateTime value, const QLocale &locale);

// The size in whole kibibytes rounded up, followed by " ko".
QString SizeInKo(std::int64_t bytes);

} // namespace talvo
