// The ranges of the date-filter choices, looked at from chosen days: ISO week
// and year turns, January, leap years, and what each range keeps at its ends.

#include "jobs/date_filter_range.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Builds a day at 00:00. At adds an encoded time of day to such a value, so At(Day(2025, 12, 31),
// 23, 59, 59, 999) is that day's last millisecond, the end the month and year choices must reach.
TDateTime Day(int year, int month, int day)
{
    return EncodeDateChecked(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                             static_cast<std::uint16_t>(day));
}

TDateTime At(TDateTime day, int hour, int minute = 0, int second = 0, int millisecond = 0)
{
    return day + EncodeTimeChecked(static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
                                   static_cast<std::uint16_t>(second),
                                   static_cast<std::uint16_t>(millisecond));
}

// One choice checked from one moment. what labels a failure, kind is the filter choice, now is the
// moment it is chosen at, and from and to are the ends the resulting filter must carry.
struct TRangeCase {
    const char *what;
    int kind;
    TDateTime now;
    TDateTime from;
    TDateTime to;
};

class DateFilterRange : public ::testing::TestWithParam<TRangeCase> {};

// Each case passes an empty previous filter and zero custom ends. Every listed kind is a preset
// whose range is expected to come from now alone, and the filter must keep the kind it was asked
// for.
TEST_P(DateFilterRange, CoversTheChosenPeriod)
{
    const TRangeCase &wanted = GetParam();
    const TDateFilter filter = ChooseDateFilter({}, wanted.kind, wanted.now, 0, 0);
    EXPECT_EQ(filter.Kind, wanted.kind) << wanted.what;
    EXPECT_DOUBLE_EQ(filter.From, wanted.from) << wanted.what;
    EXPECT_DOUBLE_EQ(filter.To, wanted.to) << wanted.what;
}

// Week ranges end on Sunday at 00:00, while month and year ranges end at the last millisecond. The
// late-Sunday case shows that a week counts as previous only once it is over: at 23:59 on 21 June
// 2026 the range is still 8 to 14 June, the same as mid-week.
INSTANTIATE_TEST_SUITE_P(
    Choices, DateFilterRange,
    ::testing::Values(
        // 2021-01-04 is the Monday of ISO week 1; ISO 2020 has 53 weeks.
        TRangeCase{"Monday of week 1 after a 53-week year", filterPreviousWeek, At(Day(2021, 1, 4), 0, 0, 1),
                   Day(2020, 12, 28), Day(2021, 1, 3)},
        // 2024-12-30 is the Monday of ISO week 1 of 2025; ISO 2024 has 52 weeks.
        TRangeCase{"Monday of week 1 after a 52-week year", filterPreviousWeek, At(Day(2024, 12, 30), 9),
                   Day(2024, 12, 23), Day(2024, 12, 29)},
        TRangeCase{"Sunday late: its own week is not yet over", filterPreviousWeek,
                   At(Day(2026, 6, 21), 23, 59), Day(2026, 6, 8), Day(2026, 6, 14)},
        TRangeCase{"mid-week", filterPreviousWeek, At(Day(2026, 6, 17), 12), Day(2026, 6, 8),
                   Day(2026, 6, 14)},
        TRangeCase{"January: December of the year before", filterPreviousMonth, At(Day(2026, 1, 15), 8),
                   Day(2025, 12, 1), At(Day(2025, 12, 31), 23, 59, 59, 999)},
        TRangeCase{"March of a leap year: February has 29 days", filterPreviousMonth, Day(2024, 3, 1),
                   Day(2024, 2, 1), At(Day(2024, 2, 29), 23, 59, 59, 999)},
        TRangeCase{"New Year's Day: the whole year before", filterPreviousYear, Day(2026, 1, 1),
                   Day(2025, 1, 1), At(Day(2025, 12, 31), 23, 59, 59, 999)}));

// Keeps includes both ends. The week filter stops at Sunday 00:00, so one millisecond later is
// dropped. The month filter runs to 23:59:59.999 of its last day, so 23:00 on 31 December is kept
// and 1 January is not.
TEST(DateFilterRangeEnds, WeekEndsAtSundayMidnightAndMonthAtItsLastMillisecond)
{
    const TDateFilter week = ChooseDateFilter({}, filterPreviousWeek, Day(2021, 1, 4), 0, 0);
    EXPECT_TRUE(week.Keeps(Day(2020, 12, 28))) << "Monday 00:00";
    EXPECT_TRUE(week.Keeps(Day(2021, 1, 3))) << "Sunday 00:00";
    EXPECT_FALSE(week.Keeps(At(Day(2021, 1, 3), 0, 0, 1))) << "Sunday after 00:00";
    EXPECT_FALSE(week.Keeps(At(Day(2020, 12, 27), 23, 59, 59, 999))) << "the Sunday before";

    const TDateFilter month = ChooseDateFilter({}, filterPreviousMonth, Day(2026, 1, 15), 0, 0);
    EXPECT_TRUE(month.Keeps(At(Day(2025, 12, 31), 23))) << "23:00 on the last day";
    EXPECT_FALSE(month.Keeps(Day(2026, 1, 1))) << "the first day of the next month";
    EXPECT_FALSE(month.Keeps(At(Day(2025, 11, 30), 23, 59))) << "the month before";
}

// Custom ends are cut to their days' 00:00: 14:00 on 5 March gives From equal to Day(2025, 3, 5).
// The ends are not swapped, so a From after To keeps nothing. A one-day range keeps only that
// day's first instant.
TEST(DateFilterChoice, CustomRangeTakesTheDaysAsGiven)
{
    const TDateFilter filter = ChooseDateFilter({}, filterCustomRange, Day(2026, 6, 1),
                                                At(Day(2025, 3, 5), 14), At(Day(2025, 3, 1), 9));
    EXPECT_EQ(filter.Kind, filterCustomRange);
    EXPECT_DOUBLE_EQ(filter.From, Day(2025, 3, 5));
    EXPECT_DOUBLE_EQ(filter.To, Day(2025, 3, 1)) << "no reordering";
    EXPECT_FALSE(filter.Keeps(Day(2025, 3, 3))) << "a reversed range keeps nothing";
    const TDateFilter oneDay = ChooseDateFilter({}, filterCustomRange, 0, Day(2025, 3, 5), Day(2025, 3, 5));
    EXPECT_TRUE(oneDay.Keeps(Day(2025, 3, 5)));
    EXPECT_FALSE(oneDay.Keeps(At(Day(2025, 3, 5), 10))) << "the end is the day's 00:00";
}

// Choosing filterNone carries over the previous From and To and ignores the ends passed in. Keeps
// then accepts any date, even one far outside those ends.
TEST(DateFilterChoice, IgnoringSwitchesOffAndKeepsTheRange)
{
    const TDateFilter previous{filterPreviousYear, Day(2025, 1, 1), Day(2025, 12, 31)};
    const TDateFilter filter =
        ChooseDateFilter(previous, filterNone, Day(2026, 6, 1), Day(2000, 1, 1), Day(2000, 1, 2));
    EXPECT_EQ(filter.Kind, filterNone);
    EXPECT_DOUBLE_EQ(filter.From, previous.From);
    EXPECT_DOUBLE_EQ(filter.To, previous.To);
    EXPECT_TRUE(filter.Keeps(Day(1999, 1, 1))) << "no filter keeps everything";
}

} // namespace
} // namespace talvo
