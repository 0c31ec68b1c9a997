#pragma once
// The account's renewal date, the first line of "date.txt": DD-MM-YYYY when
// its first "-" is the third character, YYYY-MM-DD otherwise, each field at
// its fixed place.

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace talvo {

// The date of the file's first line; none when the fields are not digits
// or make no date.
std::optional<QDate> ParseRenewalDate(const QByteArray &fileText);

// "15 septembre 2026": two-digit day, the month's full name in `locale`,
// four-digit year.
QString RenewalDateText(QDate date, const QLocale &locale);

} // namespace talvo
