/*
 * Checks FormatSize against a table of byte counts and locales, and FormatRatio on two locales.
 * Sizes from 1024 up get two decimals, the locale's decimal mark and a unit stepped by 1024.
 */
#include "datamodule/size_format.h"

#include "catalogue/catalogue_tables.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(FormatSize, Table)
{
    const MessageTexts french = CopyMessages(MainTable(), Language::Francais);
    const QLocale comma(QLocale::French, QLocale::France);
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    struct Row {
        std::int64_t bytes;
        const QLocale *locale;
        QString expected;
    };
    // 1536 / 1024 = 1.5 gives "1,50 Ko". 1048575 / 1024 = 1023.999 rounds to "1024.00 Ko" yet
    // stays in Ko. Zero prints "0 Ko" rather than the byte word, and 2 TiB stays "2048.00 Go".
    const Row rows[] = {
        {0, &comma, QStringLiteral("0 Ko")},
        {1, &comma, QStringLiteral("1 ") + french.strsByte},
        {1023, &comma, QStringLiteral("1023 ") + french.strsByte},
        {-5, &comma, QStringLiteral("-5 ") + french.strsByte},
        {1024, &comma, QStringLiteral("1,00 Ko")},
        {1536, &comma, QStringLiteral("1,50 Ko")},
        {1536, &point, QStringLiteral("1.50 Ko")},
        {1048575, &point, QStringLiteral("1024.00 Ko")},
        {1048576, &point, QStringLiteral("1.00 Mo")},
        {5368709120, &point, QStringLiteral("5.00 Go")},
        {2199023255552, &point, QStringLiteral("2048.00 Go")},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(FormatSize(row.bytes, french, *row.locale), row.expected) << row.bytes;
    }
}

TEST(FormatRatio, TwoDecimalsWithoutThousandsSeparator)
{
    // 1234567 / 1000 = 1234.567 rounds to 1234,57, with no group separator despite the German
    // locale.
    EXPECT_EQ(FormatRatio(1234567, 1000, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("1234,57"));
    EXPECT_EQ(FormatRatio(1, 3, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("0.33"));
}

} // namespace
} // namespace talvo
