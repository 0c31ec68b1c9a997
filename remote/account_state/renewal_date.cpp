/*
 * Reads the renewal date from a file's first line, cut at the first CR or LF. The layout is chosen
 * from where the line's first '-' stands. Three fixed-width digit fields are then read, and QDate
 * decides whether they make a date. A separate function formats a date with the locale's full
 * month name.
 */
#include "account_state/renewal_date.h"

namespace talvo {
namespace {

struct TFieldPlaces {
    int day, month, year;
};

// The number written with `count` digits from `from`; none when one is not a digit.
std::optional<int> Digits(const QByteArray &line, int from, int count)
{
    // A line too short for the field, such as "05-03-20" for a four-digit year at 6, gives none
    // before any character is read.
    if (from + count > line.size())
        return std::nullopt;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

QByteArray FirstLine(const QByteArray &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.left(end);
}

} // namespace

std::optional<QDate> ParseRenewalDate(const QByteArray &fileText)
{
    const QByteArray line = FirstLine(fileText);
    // In "05-03-2013" the first '-' is at index 2, so the day is at 0, the month at 3 and the year
    // at 6. Any other place, including -1 for no '-' as in "2013/03/05", takes year 0, month 5,
    // day 8.
    const TFieldPlaces places = line.indexOf('-') == 2 ? TFieldPlaces{0, 3, 6} : TFieldPlaces{8, 5, 0};
    const std::optional<int> day = Digits(line, places.day, 2);
    const std::optional<int> month = Digits(line, places.month, 2);
    const std::optional<int> year = Digits(line, places.year, 4);
    if (!day || !month || !year)
        return std::nullopt;
    // The digits alone allow 31-02 or month 13; QDate marks such dates invalid, and they give
    // none.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString RenewalDateText(QDate date, const QLocale &locale)
{
    return locale.toString(date, QStringLiteral("dd MMMM yyyy"));
}

} // namespace talvo
