// What the panel shows for a quota reading: sizes, percentages rounded
// halves to even, the unlimited cases and the file percent fall-back.
#include "account_state/panel_values.h"

#include "catalogue/catalogue_tables.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <limits>

namespace talvo {
namespace {

// French texts copied from the main catalogue table, as the panel is given them.
MessageTexts French()
{
    return CopyMessages(MainTable(), Language::Francais);
}

const QLocale kFrance(QLocale::French, QLocale::France);

TEST(RoundedPercent, HalvesGoToTheEvenNumber)
{
    struct TCase {
        std::int64_t numerator, denominator;
        int expected;
    };
    // Percent is 100 × numerator / denominator, with halves rounded to even: 59/200 is 29.5 and
    // gives 30, 61/200 is 30.5 and also gives 30, 3/200 gives 2. A zero denominator gives 0 and
    // 300/200 keeps 150. 2147483647 × 100 / 72 is about 2.98e9, past an int, so it is held at the
    // int maximum.
    const TCase cases[] = {
        {59, 200, 30},  // 29.5
        {61, 200, 30},  // 30.5
        {1, 200, 0},    // 0.5
        {3, 200, 2},    // 1.5
        {1627, 20480, 8},
        {1, 3, 33},
        {2, 3, 67},
        {0, 5, 0},
        {5, 0, 0},
        {300, 200, 150},
        {9007199254740991, 9007199254740991, 100},
        {2147483647, 72, std::numeric_limits<int>::max()}, // past an int
        {9007199254740991, 1, std::numeric_limits<int>::max()},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RoundedPercent(c.numerator, c.denominator), c.expected) << c.numerator << "/" << c.denominator;
}

TEST(PanelValues, SampleAccount)
{
    // Bytes are KB × 1024: 1627 × 1024 = 1666048 and 20480 × 1024 = 20971520. 1627/20480 is 7.94
    // %, rounded to 8.
    const TPanelValues values = PanelValuesFrom(TQuotaValues{59, 200, 1627, 20480}, French(), kFrance);
    EXPECT_EQ(values.usedBytes, 1666048);
    EXPECT_EQ(values.totalBytes, 20971520);
    EXPECT_EQ(values.spacePercent, 8);
    EXPECT_TRUE(values.spaceGaugeShown);
    // 1666048 / 1048576 is 1.589, shown with the French decimal comma as "1,59 Mo".
    EXPECT_EQ(values.spaceText, QStringLiteral("1,59 Mo/20,00 Mo"));
    EXPECT_EQ(values.filesText, QStringLiteral("59 fichiers / 200 fichiers"));
    EXPECT_EQ(values.filesPercent, 30);
    EXPECT_TRUE(values.filesGaugeShown);
}

TEST(PanelValues, UnlimitedSpaceHidesItsGauge)
{
    // The kUnlimitedKb total gives totalBytes 0, the "Illimité" text and no gauge.
    const TPanelValues values = PanelValuesFrom(TQuotaValues{10, 0, 2048, kUnlimitedKb}, French(), kFrance);
    EXPECT_EQ(values.totalBytes, 0);
    EXPECT_EQ(values.spaceText, QStringLiteral("2,00 Mo/Illimité"));
    EXPECT_FALSE(values.spaceGaugeShown);
    EXPECT_EQ(values.spacePercent, 0);
}

TEST(PanelValues, NoFileQuotaHidesTheFileGauge)
{
    // A file quota of 0 means there is none.
    const TPanelValues values = PanelValuesFrom(TQuotaValues{7, 0, 10, 100}, French(), kFrance);
    EXPECT_EQ(values.filesText, QStringLiteral("7 fichiers / Illimité"));
    EXPECT_FALSE(values.filesGaugeShown);
    EXPECT_EQ(values.filesPercent, 0);
}

TEST(PanelValues, NothingUsedTakesTheFilesPercent)
{
    // With usedKb 0, the space percent falls back to files: 50 of 200 is 25.
    const TPanelValues values = PanelValuesFrom(TQuotaValues{50, 200, 0, 1000}, French(), kFrance);
    EXPECT_EQ(values.spacePercent, 25);
    EXPECT_TRUE(values.spaceGaugeShown);
    EXPECT_EQ(values.spaceText, QStringLiteral("0 Ko/1000,00 Ko"));
}

TEST(PanelValues, UnlimitedSpaceStillTakesTheFilesPercent)
{
    // The cache keeps it; the hidden gauge shows nothing of it.
    const TPanelValues values = PanelValuesFrom(TQuotaValues{50, 200, 30, kUnlimitedKb}, French(), kFrance);
    EXPECT_EQ(values.spacePercent, 25);
    EXPECT_FALSE(values.spaceGaugeShown);
}

TEST(PanelValues, EnglishTexts)
{
    const TPanelValues values = PanelValuesFrom(TQuotaValues{59, 200, 1627, 20480},
                                                CopyMessages(MainTable(), Language::Anglais),
                                                QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(values.filesText, QStringLiteral("59 files / 200 files"));
}

// The value is held within the gauge's range of 0 to 100.
TEST(GaugeValue, KeepsTheGaugeRange)
{
    EXPECT_EQ(GaugeValue(150), 100);
    EXPECT_EQ(GaugeValue(-1), 0);
    EXPECT_EQ(GaugeValue(42), 42);
}

} // namespace
} // namespace talvo
