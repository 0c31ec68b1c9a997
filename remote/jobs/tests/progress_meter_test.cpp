// The progress bookkeeping as tables: reports in, state and display out.

#include "jobs/progress_meter.h"

#include "catalogue/catalogue_tables.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace talvo {
namespace {

struct TReport {
    double percent;
    std::uint32_t tick;
};

struct TDisplayCase {
    const char *what;
    std::vector<TReport> reports;
    std::int64_t transferSize;
    std::int64_t gauge;
    std::optional<QString> text;
};

class ProgressDisplay : public testing::TestWithParam<TDisplayCase> {};

TEST_P(ProgressDisplay, ShowsTheLatestTwoReports)
{
    const TDisplayCase &c = GetParam();
    TProgressState state;
    for (const TReport &report : c.reports)
        NoteProgress(state, report.percent, report.tick);
    const MessageTexts french = CopyMessages(MainTable(), Language::Francais);
    const TProgressView view = ProgressViewOf(state, c.transferSize, french, QLocale::c());
    EXPECT_EQ(view.PercentRounded, c.gauge);
    EXPECT_EQ(view.Text, c.text);
}

// At 50 % the time left equals the time taken so far, and 1 KiB/s follows
// from a size of twice that many KiB.
const TDisplayCase kDisplayCases[] = {
    {"1 h 2 min 5 s left",
     {{0, 0}, {50, 3725000}},
     7450 * 1024,
     50,
     QStringLiteral("3.64 Mo/7.28 Mo (1.00 Ko/s) - Temps restant: 1h2mn5s")},
    {"2 min 5 s left",
     {{0, 0}, {50, 125000}},
     250 * 1024,
     50,
     QStringLiteral("125.00 Ko/250.00 Ko (1.00 Ko/s) - Temps restant: 2mn5s")},
    {"only the last two reports count",
     {{10, 0}, {40, 5000}, {50, 6000}},
     10 * 1024,
     50,
     QStringLiteral("5.00 Ko/10.00 Ko (1.00 Ko/s) - Temps restant: 0mn5s")},
    {"no size gives no speed",
     {{0, 0}, {40, 1000}},
     0,
     40,
     QStringLiteral("0 Ko/0 Ko (0 Ko/s) - Temps restant: N/A")},
    {"same tick: only the gauge", {{10, 500}, {30, 500}}, 1024, 30, std::nullopt},
    {"no progress: only the gauge", {{30, 500}, {30, 900}}, 1024, 30, std::nullopt},
    {"going back: only the gauge", {{30, 500}, {20, 900}}, 1024, 20, std::nullopt},
    {"a single report starts from nothing",
     {{25, 1000}},
     4000,
     25,
     QStringLiteral("1000 o /3.91 Ko (1000 o /s) - Temps restant: 0mn3s")},
    {"the gauge rounds half to even (down)", {{2.5, 0}}, 0, 2, std::nullopt},
    {"the gauge rounds half to even (up)", {{3.5, 0}, {3.5, 10}}, 0, 4, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressDisplay, testing::ValuesIn(kDisplayCases),
                         [](const testing::TestParamInfo<TDisplayCase> &info) {
                             return "Case" + std::to_string(info.index);
                         });

struct TStateCase {
    const char *what;
    std::vector<TReport> reports;
    double prevPercent;
    double percent;
    std::uint32_t tickPrev;
    std::uint32_t tickNow;
};

class ProgressState : public testing::TestWithParam<TStateCase> {};

TEST_P(ProgressState, KeepsTheLastTwoReports)
{
    const TStateCase &c = GetParam();
    TProgressState state;
    for (const TReport &report : c.reports)
        NoteProgress(state, report.percent, report.tick);
    EXPECT_DOUBLE_EQ(state.PrevPercent, c.prevPercent) << c.what;
    EXPECT_DOUBLE_EQ(state.Percent, c.percent) << c.what;
    EXPECT_EQ(state.TickPrev, c.tickPrev) << c.what;
    EXPECT_EQ(state.TickNow, c.tickNow) << c.what;
}

const TStateCase kStateCases[] = {
    {"two reports", {{10, 100}, {20, 300}}, 10, 20, 100, 300},
    {"a new file forgets the previous percent", {{80, 100}, {0.00005, 300}}, 0, 0.00005, 100, 300},
    {"a negative near-zero percent is a new file too", {{80, 100}, {-0.00005, 300}}, 0, -0.00005, 100, 300},
    {"just above the new-file limit keeps it", {{80, 100}, {0.0001, 300}}, 80, 0.0001, 100, 300},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressState, testing::ValuesIn(kStateCases),
                         [](const testing::TestParamInfo<TStateCase> &info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(TransferPercent, IsZeroForAnEmptyTransfer)
{
    EXPECT_EQ(TransferPercent(0, 0), 0.0);
    EXPECT_EQ(TransferPercent(0, 5), 0.0);
    EXPECT_DOUBLE_EQ(TransferPercent(400, 100), 25.0);
    EXPECT_DOUBLE_EQ(TransferPercent(400, 400), 100.0);
}

struct TThrottleCase {
    const char *what;
    std::vector<std::pair<std::uint32_t, std::int64_t>> reports; // tick, whole percent
    std::vector<bool> posted;
};

class ProgressThrottle : public testing::TestWithParam<TThrottleCase> {};

TEST_P(ProgressThrottle, PostsEvery100MsOrOnAWholePercent)
{
    const TThrottleCase &c = GetParam();
    TProgressThrottle throttle;
    std::vector<bool> posted;
    for (const auto &[tick, rounded] : c.reports)
        posted.push_back(throttle.ShouldPost(tick, rounded));
    EXPECT_EQ(posted, c.posted) << c.what;
}

const TThrottleCase kThrottleCases[] = {
    {"the first report always", {{5, 0}}, {true}},
    {"same percent within 100 ms", {{0, 3}, {50, 3}, {99, 3}, {100, 3}}, {true, false, false, true}},
    {"a new whole percent at once", {{0, 3}, {1, 4}, {2, 4}}, {true, true, false}},
    {"across the tick count's wrap", {{0xFFFFFFF0u, 1}, {20, 1}, {200, 1}}, {true, false, true}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressThrottle, testing::ValuesIn(kThrottleCases),
                         [](const testing::TestParamInfo<TThrottleCase> &info) {
                             return "Case" + std::to_string(info.index);
                         });

} // namespace
} // namespace talvo
