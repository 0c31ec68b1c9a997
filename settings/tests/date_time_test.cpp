/*
 * Tests the day-count date type: whole days from 1899-12-30, plus the elapsed fraction of the day.
 * Before day zero, that fraction is subtracted rather than added, so 1899-12-29 12:00 is -1.5. The
 * checked encoders return -1 for any field out of range. Values are also converted to and from a
 * 16-digit hex form of the double, from Unix seconds, and back to calendar fields. One table of
 * instants serves both the hex test and the calendar-field test.
 */
#include "dates/date_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace talvo {
namespace {

// 1900-02-29 is rejected because 1900 is divisible by 100 but not 400. 1900-03-01 is 61: two days
// to 1900-01-01, then 31 + 28 more.
TEST(EncodeDateChecked, DayCountsAndInvalidDates)
{
    const struct {
        std::uint16_t year, month, day;
        double expected;
    } cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},  {2000, 2, 29, 36585},    {1900, 2, 29, -1},
        {1900, 3, 1, 61},     {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {0, 1, 1, -1},
        {10000, 1, 1, -1},    {2026, 0, 1, -1},   {2026, 13, 1, -1},       {2026, 4, 31, -1},
        {2024, 2, 29, 45351}, {2026, 1, 0, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeDateChecked(c.year, c.month, c.day), c.expected)
            << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(EncodeTimeChecked, FractionsAndInvalidTimes)
{
    // 12:30:15.500 is 43200000 + 1800000 + 15000 + 500 = 45015500 ms, out of the 86400000 ms in a
    // day.
    EXPECT_EQ(EncodeTimeChecked(12, 30, 15, 500), 45015500.0 / 86400000.0);
    EXPECT_EQ(EncodeTimeChecked(0, 0, 0, 0), 0.0);
    // Each field set one past its largest value gives -1.
    EXPECT_EQ(EncodeTimeChecked(24, 0, 0, 0), -1);
    EXPECT_EQ(EncodeTimeChecked(0, 60, 0, 0), -1);
    EXPECT_EQ(EncodeTimeChecked(0, 0, 60, 0), -1);
    EXPECT_EQ(EncodeTimeChecked(0, 0, 0, 1000), -1);
}

TEST(SystemTimeToDateTimeChecked, SubtractsTheTimeBeforeDayZero)
{
    // 1899-12-29 is day -1, and its 0.5 day of time is subtracted: -1 - 0.5 = -1.5. 1899-12-31
    // 06:00 is 1 + 0.25.
    EXPECT_EQ(SystemTimeToDateTimeChecked({1899, 12, 0, 29, 12, 0, 0, 0}), -1.5);
    EXPECT_EQ(SystemTimeToDateTimeChecked({1899, 12, 0, 31, 6, 0, 0, 0}), 1.25);
    // February 30 and hour 25 are both out of range, so the whole conversion gives -1.
    EXPECT_EQ(SystemTimeToDateTimeChecked({2026, 2, 0, 30, 6, 0, 0, 0}), -1);
    EXPECT_EQ(SystemTimeToDateTimeChecked({2026, 2, 0, 3, 25, 0, 0, 0}), -1);
}

// Expected values from Python, for the same instants:
//   from datetime import date; import struct
//   d = (date(y,m,d) - date(1899,12,30)).days; t = (h*3600000+mi*60000+s*1000+ms)/86400000
//   v = d + t if d >= 0 else d - t; struct.pack('>d', v).hex().upper()
struct DateHexCase {
    TSystemTime time;
    double value;
    // The big-endian IEEE-754 bits of value, in upper-case hex, as the Python lines above produce.
    const char *hex;
};

const DateHexCase kDateHexCases[] = {
    {{1899, 12, 0, 31, 0, 0, 0, 0}, 1.0, "3FF0000000000000"},
    {{2026, 12, 0, 11, 14, 5, 0, 0}, 46367.586805555555, "40E6A3F2C71C71C7"},
    {{2000, 2, 0, 29, 0, 0, 0, 0}, 36585.0, "40E1DD2000000000"},
    {{1980, 1, 0, 1, 0, 0, 2, 0}, 29221.00002314815, "40DC894000611723"},
    {{2107, 12, 0, 31, 23, 59, 58, 0}, 75971.99997685185, "40F28C3FFFE7BA37"},
    {{1899, 12, 0, 29, 12, 0, 0, 0}, -1.5, "BFF8000000000000"},
    {{1, 1, 0, 1, 0, 0, 0, 0}, -693593.0, "C1252AB200000000"},
    {{9999, 12, 0, 31, 23, 59, 59, 999}, 2958465.9999999884, "41469240FFFFFFE7"},
    {{2025, 12, 0, 29, 8, 30, 15, 250}, 46020.3543431713, "40E6788B56C77D89"},
};

TEST(DateToHex, MatchesPythonForTheSameInstants)
{
    for (const auto &c : kDateHexCases) {
        const TDateTime value = SystemTimeToDateTimeChecked(c.time);
        EXPECT_EQ(value, c.value) << c.hex;
        EXPECT_EQ(DateToHex(value), QString::fromLatin1(c.hex));
        EXPECT_EQ(HexToDate(QString::fromLatin1(c.hex)), c.value);
        // Lower-case digits must parse to the same value as upper-case ones.
        EXPECT_EQ(HexToDate(QString::fromLatin1(c.hex).toLower()), c.value);
    }
}

// Every malformed text gives 0.0, as does a well-formed double outside the valid range: NaN,
// infinity, or a value before day -693593 (0001-01-01) or after 2958465 (9999-12-31).
TEST(HexToDate, GivesZeroForAnythingButSixteenDigitsOfAValidDate)
{
    const auto hexOf = [](double value) { return DateToHex(value); };
    const struct {
        const char *description;
        QString text;
    } cases[] = {
        {"15 characters", QStringLiteral("3FF000000000000")},
        {"17 characters", QStringLiteral("3FF00000000000000")},
        {"a letter beyond F", QStringLiteral("3FF000000000000G")},
        {"a sign", QStringLiteral("+FF0000000000000")},
        {"a 0x prefix", QStringLiteral("0x3FF00000000000")},
        {"not a number", hexOf(std::numeric_limits<double>::quiet_NaN())},
        {"infinity", hexOf(std::numeric_limits<double>::infinity())},
        {"before the year 1", hexOf(-693594.0)},
        {"after the year 9999", hexOf(2958466.0)},
        {"empty", QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HexToDate(c.text), 0.0) << c.description;
    }
    // Still inside the first day of year 1: the time is subtracted from -693593.
    EXPECT_EQ(HexToDate(hexOf(-693593.5)), -693593.5);
}

// The Unix epoch, 1970-01-01, is day 25569, and -2209161600 is 25569 × 86400 seconds before it.
// One second before the epoch is 23:59:59 of day 25568. -2209204800 is 43200 s earlier still, on
// the negative side.
TEST(UnixTimeToDateTime, CountsFromTheUnixEpochAndSubtractsTheTimeBeforeDayZero)
{
    const struct {
        std::int64_t seconds;
        double expected;
    } cases[] = {
        {0, 25569.0},
        {-1, 25568.0 + 86399.0 / 86400.0},
        {1796997900, 46367.0 + (14 * 3600 + 5 * 60) / 86400.0}, // 2026-12-11 14:05 UTC
        {-2209161600, 0.0},                                     // 1899-12-30 00:00
        {-2209204800, -1.5},                                    // 1899-12-29 12:00
    };
    for (const auto &c : cases) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since dividing seconds into days
        // may round differently from the literal.
        EXPECT_DOUBLE_EQ(UnixTimeToDateTime(c.seconds), c.expected) << c.seconds;
    }
}

// Each table value must convert back to its exact fields. This includes 999 ms at the last instant
// of 9999-12-31, where rounding the fraction could carry into the next second.
TEST(DateTimeToSystemTime, GivesBackTheCalendarFields)
{
    for (const auto &c : kDateHexCases) {
        const TSystemTime fields = DateTimeToSystemTime(c.value);
        EXPECT_EQ(fields.year, c.time.year) << c.hex;
        EXPECT_EQ(fields.month, c.time.month) << c.hex;
        EXPECT_EQ(fields.day, c.time.day) << c.hex;
        EXPECT_EQ(fields.hour, c.time.hour) << c.hex;
        EXPECT_EQ(fields.minute, c.time.minute) << c.hex;
        EXPECT_EQ(fields.second, c.time.second) << c.hex;
        EXPECT_EQ(fields.millisecond, c.time.millisecond) << c.hex;
    }
}

} // namespace
} // namespace talvo
