/*
 * Converts between calendar fields, Unix seconds, 16-digit hex text and day-count date-times,
 * checking fields against the Gregorian calendar for years 1 to 9999. DayCount does the calendar
 * arithmetic shared by the encoders, while DateTimeToSystemTime relies on QDate for the reverse
 * direction. For negative day counts, the encoders subtract the time of day rather than add it.
 */
#include "dates/date_time.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <optional>

namespace talvo {
namespace {

constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The count of 30 December 1899 when 1 January of year 1 is day 1, so subtracting it makes that
// date day 0.
constexpr int kDaysBeforeYear1 = 693594;
constexpr double kMillisecondsPerDay = 86400000.0;
// 1 January of year 1 and the day after 31 December 9999.
constexpr double kFirstDay = -693593.0;
constexpr double kDayAfterLast = 2958466.0;
// Days between 30 December 1899 and 1 January 1970.
constexpr std::int64_t kUnixEpochDays = 25569;
constexpr std::int64_t kSecondsPerWholeDay = 86400;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[std::size_t(month - 1)];
}

// The day count can itself be -1 (29 December 1899), so validity travels apart.
std::optional<double> DayCount(int year, int month, int day)
{
    if (year == 0 || year > 9999 || month == 0 || month > 12 || day == 0 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    int dayOfYear = day;
    for (int m = 1; m < month; ++m) {
        dayOfYear += DaysInMonth(year, m);
    }
    // Counts the days up to the end of the previous year with the Gregorian leap rules, then adds
    // the day of this year. For 1 January 1900, y is 1899: 693135 + 474 - 18 + 4 + 1 - 693594 = 2,
    // two days after 30 December 1899.
    const int y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - kDaysBeforeYear1;
}

} // namespace

double EncodeDateChecked(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    return DayCount(year, month, day).value_or(-1);
}

double EncodeTimeChecked(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                         std::uint16_t millisecond)
{
    if (hour >= 24 || minute >= 60 || second >= 60 || millisecond >= 1000) {
        return -1;
    }
    // For 12:30, this gives 45000000 / 86400000 = 0.520833.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / kMillisecondsPerDay;
}

TDateTime SystemTimeToDateTimeChecked(const TSystemTime &time)
{
    const auto date = DayCount(time.year, time.month, time.day);
    const double timeOfDay = EncodeTimeChecked(time.hour, time.minute, time.second, time.millisecond);
    if (!date || timeOfDay < 0) {
        return -1;
    }
    // 29 December 1899 at 12:00 becomes -1 - 0.5 = -1.5, not -0.5, so the fraction's magnitude
    // still holds the time of day.
    return *date < 0 ? *date - timeOfDay : *date + timeOfDay;
}

TSystemTime DateTimeToSystemTime(TDateTime value)
{
    // The whole days and the absolute fraction are split apart, so -1.25 gives day -1, 29 December
    // 1899, at 06:00.
    const double wholeDays = std::trunc(value);
    const qint64 milliseconds = std::llround(std::fabs(value - wholeDays) * kMillisecondsPerDay);
    const QDate date =
        QDate(1899, 12, 30).addDays(qint64(wholeDays) + milliseconds / qint64(kMillisecondsPerDay));
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(milliseconds % qint64(kMillisecondsPerDay)));
    TSystemTime fields;
    fields.year = std::uint16_t(date.year());
    fields.month = std::uint16_t(date.month());
    // QDate counts Monday as 1 through Sunday as 7; the remainder maps Sunday to 0.
    fields.dayOfWeek = std::uint16_t(date.dayOfWeek() % 7);
    fields.day = std::uint16_t(date.day());
    fields.hour = std::uint16_t(time.hour());
    fields.minute = std::uint16_t(time.minute());
    fields.second = std::uint16_t(time.second());
    fields.millisecond = std::uint16_t(time.msec());
    return fields;
}

TDateTime NowLocal()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // The two parts are added directly, which is the form for positive day counts.
    return EncodeDateChecked(std::uint16_t(date.year()), std::uint16_t(date.month()),
                             std::uint16_t(date.day())) +
           EncodeTimeChecked(std::uint16_t(time.hour()), std::uint16_t(time.minute()),
                             std::uint16_t(time.second()), std::uint16_t(time.msec()));
}

TDateTime UnixTimeToDateTime(std::int64_t seconds)
{
    // Division truncates towards zero, so a negative remainder is moved into the previous day. For
    // example, -1 second becomes day -1 at 86399 seconds, about 25568.99999, which is 31 December
    // 1969 23:59:59.
    std::int64_t days = seconds / kSecondsPerWholeDay;
    std::int64_t secondOfDay = seconds % kSecondsPerWholeDay;
    if (secondOfDay < 0) {
        --days;
        secondOfDay += kSecondsPerWholeDay;
    }
    const double dayCount = double(days + kUnixEpochDays);
    const double timeOfDay = double(secondOfDay) / kSecondsPerDay;
    return dayCount < 0 ? dayCount - timeOfDay : dayCount + timeOfDay;
}

QString DateToHex(TDateTime value)
{
    // Reinterprets the double's IEEE bits; 1.0 gives "3FF0000000000000".
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return QStringLiteral("%1%2")
        .arg(quint32(bits >> 32), 8, 16, QLatin1Char('0'))
        .arg(quint32(bits), 8, 16, QLatin1Char('0'))
        .toUpper();
}

TDateTime HexToDate(const QString &text)
{
    if (text.size() != 16) {
        return 0;
    }
    const bool allHexDigits = std::all_of(text.begin(), text.end(), [](QChar ch) {
        // The ASCII check keeps isxdigit within its defined range and rejects non-ASCII digits.
        return ch.unicode() < 0x80 && std::isxdigit(ch.unicode());
    });
    if (!allHexDigits) {
        return 0;
    }
    const quint32 high = text.first(8).toUInt(nullptr, 16);
    const quint32 low = text.sliced(8).toUInt(nullptr, 16);
    const auto value = std::bit_cast<double>(std::uint64_t(high) << 32 | low);
    // Rejects NaN and infinities, and keeps only values whose day lies from 1 January of year 1
    // through 31 December 9999, a negative value's time being subtracted.
    if (!std::isfinite(value) || value <= kFirstDay - 1 || value >= kDayAfterLast) {
        return 0;
    }
    return value;
}

} // namespace talvo
