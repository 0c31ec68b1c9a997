#pragma once
// The session's own log: one line per event, "<local date and time> - <text>",
// oldest first, with texts from the message catalogue.

#include "catalogue/catalogue_format.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace talvo {

// Gives the catalogue text of a key in the window's current language; an
// unknown key gives an empty text.
using TLangLookup = std::function<QString(const QString &key)>;

// The local date and time in the system's short date and long time formats.
QString LocalDateTimeText();

// What stands between a line's date and time and its text.
inline constexpr char kLogLineSeparator[] = " - ";

// A line's text without the date and time before it; the whole line when it
// has no separator. A date may hold dashes of its own ("15-09-2026").
QString LogLineText(const QString &line);

class TSessionLog {
public:
    explicit TSessionLog(TLangLookup lang) : lang_(std::move(lang)) {}

    // Never throws.
    void Log(const QString &text) noexcept;
    // The key's catalogue text, formatted, as a new line.
    void LogKey(const char *key, const QStringList &arguments = {}) noexcept;
    QString Text(const char *key) const;
    // Lines of another session's log, as they are (their own date and time).
    void Append(const QStringList &lines) noexcept;

    const QStringList &Lines() const { return lines_; }

private:
    TLangLookup lang_;
    QStringList lines_;
};

} // namespace talvo
