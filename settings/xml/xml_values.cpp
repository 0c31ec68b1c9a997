/*
 * Converts between document text and booleans, integers and real numbers, where each reader
 * returns no value for a text that does not convert. ParseXmlBool falls back on ParseXmlInt64, and
 * each writer's output is read back by its reader.
 */
#include "xml/xml_values.h"

#include <QLocale>
#include <QRegularExpression>

namespace talvo {
namespace {

// Qt's conversion checks the range; this pattern also limits the text to an optional sign and
// decimal digits.
bool IsDecimalInteger(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    return decimal.match(text).hasMatch();
}

} // namespace

std::optional<bool> ParseXmlBool(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // Any integer other than zero is true: "1" and "-5" give true, "0" gives false, "yes" gives no
    // value.
    const auto number = ParseXmlInt64(text);
    return number ? std::optional(*number != 0) : std::nullopt;
}

std::optional<std::int32_t> ParseXmlInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // "2147483648" fits the pattern but fails toInt, so it gives no value.
    return ok && IsDecimalInteger(text) ? std::optional(std::int32_t(value)) : std::nullopt;
}

std::optional<std::int64_t> ParseXmlInt64(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && IsDecimalInteger(text) ? std::optional(std::int64_t(value)) : std::nullopt;
}

std::optional<double> ParseXmlReal(const QString &text, const TextLocale &locale)
{
    static const QRegularExpression real(
        QStringLiteral("^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    // With a ',' separator, "3,5" becomes "3.5" and gives 3.5. A point is kept, so "3.5" converts
    // too.
    QString normalised = text;
    normalised.replace(locale.decimalSeparator, u'.');
    if (!real.match(normalised).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString FormatXmlBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString FormatXmlReal(double value, const TextLocale &locale)
{
    // The shortest text that converts back to the same double: 0.1 gives "0.1", and 1e20 gives
    // "1e+20", which ParseXmlReal's pattern accepts.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    text.replace(u'.', locale.decimalSeparator);
    return text;
}

} // namespace talvo
