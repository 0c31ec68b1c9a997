/*
 * Tests of the date texts in settings documents. ParseXmlDateTime accepts dates shaped by other
 * locales and 12-hour clocks, reads an ambiguous day and month in the given locale's order, and
 * gives 0 for text that is no valid date. FormatXmlDateTime writes in the locale's conventions,
 * and its text reads back to the same value.
 */
#include "dates/xml_date_text.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

double At(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour = 0,
          std::uint16_t minute = 0, std::uint16_t second = 0)
{
    // The struct takes a field between month and day, which is passed as 0 here.
    return SystemTimeToDateTimeChecked({year, month, 0, day, hour, minute, second, 0});
}

TEST(ParseXmlDateTime, ReshapesTextsWrittenInOtherLocales)
{
    const TextLocale french = test::FrenchLocale();
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"12/11/2026 2:05:00 PM", At(2026, 11, 12, 14, 5, 0)},
        {"12/11/2026 14:05:00", At(2026, 11, 12, 14, 5, 0)},
        {"1.2.2026 9:05:00", At(2026, 2, 1, 9, 5, 0)},
        {"1.2.2026", At(2026, 2, 1)},
        {"2026-12-11 08:30:00", At(2026, 12, 11, 8, 30, 0)},
        {"11/12/26 08:30:00", At(2026, 12, 11, 8, 30, 0)},
        {"14:05:00", 14.0 / 24 + 5.0 / 1440},
        {"2:05 PM", 14.0 / 24 + 5.0 / 1440},
        // Twelve o'clock: noon stays 12, midnight becomes 0.
        {"12/11/2026 12:30:00 PM", At(2026, 11, 12, 12, 30, 0)},
        {"12/11/2026 12:30:00 AM", At(2026, 11, 12, 0, 30, 0)},
        {"pas une date", 0},
        {"", 0},
        {"31/02/2026", 0},
        {"12/11/2026 25:00:00", 0},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(ParseXmlDateTime(QString::fromLatin1(c.text), french), c.expected) << c.text;
    }
}

TEST(ParseXmlDateTime, ReadsInTheUsersDateOrder)
{
    const TextLocale american{TextLocale::DateOrder::MonthDayYear, u'/', u':', u'.'};
    // The same text that French order reads as 12 November reads as 11 December here.
    EXPECT_DOUBLE_EQ(ParseXmlDateTime(QStringLiteral("12/11/2026 14:05:00"), american),
                     At(2026, 12, 11, 14, 5, 0));
}

TEST(FormatXmlDateTime, WritesWhatReadsBack)
{
    const TextLocale french = test::FrenchLocale();
    EXPECT_EQ(FormatXmlDateTime(At(2026, 12, 11, 14, 5, 9), french), QStringLiteral("11/12/2026 14:05:09"));
    // Midnight is written without a time part, and a value below 1 with the time alone: 0.25 is
    // 06:00:00.
    EXPECT_EQ(FormatXmlDateTime(At(2026, 12, 11), french), QStringLiteral("11/12/2026"));
    EXPECT_EQ(FormatXmlDateTime(0.25, french), QStringLiteral("06:00:00"));
    for (const double value : {At(2026, 12, 11, 14, 5, 9), At(2026, 1, 2), At(1999, 12, 31, 23, 59, 59)}) {
        EXPECT_DOUBLE_EQ(ParseXmlDateTime(FormatXmlDateTime(value, french), french), value);
    }
}

} // namespace
} // namespace talvo
