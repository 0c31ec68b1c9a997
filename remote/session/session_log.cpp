#include "session/session_log.h"

#include <QDateTime>
#include <QLocale>

namespace talvo {

QString FormatCatalogueText(const QString &pattern, const QStringList &arguments)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QChar kind = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        if (c == u'%' && (kind == u's' || kind == u'd')) {
            result += next < arguments.size() ? arguments[next++] : QString();
            ++i;
        } else if (c == u'%' && kind == u'%') {
            result += u'%';
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString LocalDateTimeText()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(now.time(), QLocale::LongFormat);
}

void TSessionLog::Log(const QString &text) noexcept
{
    try {
        lines_ += LocalDateTimeText() + QStringLiteral(" - ") + text;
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

QString TSessionLog::Text(const char *key) const
{
    return lang_ ? lang_(QString::fromLatin1(key)) : QString();
}

} // namespace talvo
