#pragma once
// Sizes and ratios as the account panel and the restore log show them.

#include "catalogue/global_messages.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace talvo {

// value / divisor with 2 decimals, the locale's decimal separator and no
// thousands separator.
QString FormatRatio(std::int64_t value, std::int64_t divisor, const QLocale &locale);

// The size in bytes (below 1 KiB, and for negative sizes), KiB, MiB or GiB
// with the unit texts of the messages; 0 is shown as "0" and the KiB unit.
QString FormatSize(std::int64_t bytes, const MessageTexts &texts, const QLocale &locale);

} // namespace talvo
