#pragma once
// Date-times as the backup program stores them: days since 30 December 1899
// 00:00 as a double, the fraction being the time of day. For a negative day
// count the time is subtracted, so the fraction still measures the time of
// day away from zero.

#include <QString>

#include <cstdint>

namespace talvo {

using TDateTime = double;

inline constexpr double kSecondsPerDay = 86400.0;

struct TSystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

// -1 for an invalid date (year 0 or above 9999, month or day out of range).
double EncodeDateChecked(std::uint16_t year, std::uint16_t month, std::uint16_t day);
// -1 for an invalid time.
double EncodeTimeChecked(std::uint16_t hour, std::uint16_t minute, std::uint16_t second,
                         std::uint16_t millisecond);
// -1 when the date or the time is invalid.
TDateTime SystemTimeToDateTimeChecked(const TSystemTime &time);
// Calendar fields of a date-time; the day of the week is 0 for Sunday.
TSystemTime DateTimeToSystemTime(TDateTime value);

// The current local date and time.
TDateTime NowLocal();

// A count of seconds since 1970-01-01 00:00 as a date-time of the same clock
// (servers give modification times this way, in UTC).
TDateTime UnixTimeToDateTime(std::int64_t seconds);

// The value's 64 bits as 16 upper-case hexadecimal digits, high half first:
// the date inside dated remote names.
QString DateToHex(TDateTime value);
// The inverse; 0 unless the text has 16 hexadecimal digits (either case) that
// give a finite value between the years 1 and 9999.
TDateTime HexToDate(const QString &text);

} // namespace talvo
