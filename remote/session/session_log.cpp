/*
 * Builds session log lines by putting the local date and time and a separator before each text,
 * and catches every exception so that logging never fails its caller.
 */
#include "session/session_log.h"

#include <QDateTime>
#include <QLocale>

namespace talvo {

QString LocalDateTimeText()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(now.time(), QLocale::LongFormat);
}

QString LogLineText(const QString &line)
{
    const QLatin1String separator(kLogLineSeparator);
    const auto at = line.indexOf(separator);
    // Only the first separator splits the line: "15-09-2026 10:00:00 - Upload - retry" gives
    // "Upload - retry".
    return at < 0 ? line : line.mid(at + separator.size());
}

void TSessionLog::Log(const QString &text) noexcept
{
    try {
        lines_ += LocalDateTimeText() + QLatin1String(kLogLineSeparator) + text;
    } catch (...) {
        // A log line is never worth a failure of the operation it describes.
    }
}

void TSessionLog::LogKey(const char *key, const QStringList &arguments) noexcept
{
    try {
        Log(FormatCatalogueText(Text(key), arguments));
    } catch (...) {
    }
}

void TSessionLog::Append(const QStringList &lines) noexcept
{
    try {
        lines_ += lines;
    } catch (...) {
    }
}

QString TSessionLog::Text(const char *key) const
{
    // Without a lookup function, every key gives an empty text.
    return lang_ ? lang_(QString::fromLatin1(key)) : QString();
}

} // namespace talvo
