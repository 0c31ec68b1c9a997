// The first line of "date.txt" in its two forms, and what is not a date.
#include "account_state/renewal_date.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// A file text and the date its first line must give, or none.
struct TDateCase {
    const char *description;
    QByteArray text;
    std::optional<QDate> expected;
};

class RenewalDateParse : public testing::TestWithParam<TDateCase> {};

TEST_P(RenewalDateParse, FirstLineGivesTheDate)
{
    EXPECT_EQ(ParseRenewalDate(GetParam().text), GetParam().expected) << GetParam().description;
}

// 5 March 2013, written below both day-first and year-first.
const QDate kMarch5(2013, 3, 5);

// Only the first '-' picks the layout. "2013/03/05" has none and is read year-first. In
// "-5-03-2013" the '-' is at 0, so the year-first places read "-5-0" as the year, which is not
// digits. "garbage" has no '-', so "garb" is read as the year. In the binary text the '-' is at 3,
// so it is read year-first, and the zero byte at 0 is no digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenewalDateParse,
    testing::Values(TDateCase{"day first", "05-03-2013", kMarch5},
                    TDateCase{"year first", "2013-03-05", kMarch5},
                    TDateCase{"CR LF and a second line", "05-03-2013\r\n2099-01-01\r\n", kMarch5},
                    TDateCase{"only the first line counts", "garbage\n05-03-2013", std::nullopt},
                    TDateCase{"text after the date", "2013-03-05 12:00", kMarch5},
                    TDateCase{"year first with other separators", "2013/03/05", kMarch5},
                    TDateCase{"empty file", "", std::nullopt},
                    TDateCase{"empty first line", "\n05-03-2013", std::nullopt},
                    TDateCase{"short line", "05-03-20", std::nullopt},
                    TDateCase{"letters in the year", "05-03-20x3", std::nullopt},
                    TDateCase{"no such day", "31-02-2013", std::nullopt},
                    TDateCase{"month 13", "2013-13-01", std::nullopt},
                    TDateCase{"signs are no digits", "-5-03-2013", std::nullopt},
                    TDateCase{"binary", QByteArray("\0\xff\xfe-\x01", 5), std::nullopt}));

// With "dd MMMM yyyy" the day is zero-padded, as "05" in the German case, and the month name comes
// from the locale.
TEST(RenewalDateText, MonthNameFromTheLocale)
{
    const QDate date(2026, 9, 15);
    EXPECT_EQ(RenewalDateText(date, QLocale(QLocale::French, QLocale::France)), QStringLiteral("15 septembre 2026"));
    EXPECT_EQ(RenewalDateText(date, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("15 September 2026"));
    EXPECT_EQ(RenewalDateText(kMarch5, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("05 März 2013"));
}

} // namespace
} // namespace talvo
