#pragma once
// Date-times in the documents are the text the backup program's system wrote
// in its user's locale ("12/11/2026 14:05:00", "1.2.2026 9:05:00",
// "12/11/2026 2:05:00 PM"). Reading reshapes such a text to the user's
// current conventions before converting it.

#include "dates/date_time.h"
#include "dates/text_locale.h"

#include <QString>

namespace talvo {

// 0 when the text cannot be read. A 12-hour text reads "12 AM" as midnight
// and "12 PM" as noon.
TDateTime ParseXmlDateTime(const QString &text, const TextLocale &locale);

// The date alone at midnight, the time alone when the date part is zero.
QString FormatXmlDateTime(TDateTime value, const TextLocale &locale);

} // namespace talvo
