#pragma once
// Text forms of typed values in the documents, shared with the backup
// program: booleans "True" and "False", integers in decimal, real numbers in
// the user's locale. Readers give nothing for a text that does not convert.

#include "dates/text_locale.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace talvo {

// "True" and "False" in any letter case, or an integer text (0 is false).
std::optional<bool> ParseXmlBool(const QString &text);
std::optional<std::int32_t> ParseXmlInt(const QString &text);
std::optional<std::int64_t> ParseXmlInt64(const QString &text);
// The locale's decimal separator or a point.
std::optional<double> ParseXmlReal(const QString &text, const TextLocale &locale);

QString FormatXmlBool(bool value);
QString FormatXmlReal(double value, const TextLocale &locale);

} // namespace talvo
