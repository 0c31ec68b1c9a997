#include "browse/display_text.h"

#include <QDate>
#include <QTime>

namespace talvo {

namespace {

constexpr QChar kReplacement{0xFFFD};

// The locale's long time format less its time-zone field ("t"), which the
// list has no use for: the dates shown are all of the same zone.
QString LongTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            kept.append(c);
    }
    return kept.simplified();
}

// The item views lay a line or paragraph separator out as a line break, and
// the bidirectional embeddings, overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069) reorder what follows them.
bool IsHidden(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString RemoteNameText(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString VisibleName(const QString &text)
{
    QString visible = text;
    for (QChar &c : visible)
        if (IsHidden(c))
            c = kReplacement;
    return visible;
}

QString DateTimeText(TDateTime value, const QLocale &locale)
{
    const TSystemTime fields = DateTimeToSystemTime(value);
    const QDate date(fields.year, fields.month, fields.day);
    const QTime time(fields.hour, fields.minute, fields.second);
    return locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time, LongTimeFormat(locale));
}

QString SizeInKo(std::int64_t bytes)
{
    const std::int64_t kibibytes = bytes / 1024 + (bytes % 1024 > 0 ? 1 : 0);
    return QString::number(kibibytes) + QStringLiteral(" ko");
}

} // namespace talvo
