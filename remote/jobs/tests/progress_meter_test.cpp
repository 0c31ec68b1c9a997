// The progress bookkeeping as tables: reports in, state and display out,
// with the ticks of an imagined clock.

#include "jobs/progress_meter.h"

#include "catalogue/catalogue_tables.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace talvo {
namespace {

// One progress report: the running file's percent and the millisecond tick it came at. The tick is
// unsigned 32-bit, so sequences can run across its wrap.
struct TReport {
    double percent;
    std::uint32_t tick;
};

// The reports are fed in order, then the view is built for transferSize bytes. gauge is the
// expected PercentRounded; text is nullopt when the view is expected to carry no text.
struct TDisplayCase {
    const char *what;
    std::vector<TReport> reports;
    std::int64_t transferSize;
    std::int64_t gauge;
    // Compared with the view's Text as is, so nullopt and an empty string are distinct
    // expectations.
    std::optional<QString> text;
};

// gtest prints parameters through PrintTo in failure messages. Printing only `what` shows the
// case's description instead of a byte dump of the struct.
void PrintTo(const TDisplayCase &c, std::ostream *os)
{
    *os << c.what;
}

// Reports from `first` to `last` percent in steps of `step`, one every `everyMs`
// from `start` on.
std::vector<TReport> Steady(double first, double last, double step, std::uint32_t start,
                            std::uint32_t everyMs)
{
    // Percent and tick advance together, e.g. Steady(0, 50, 1, 0, 100) gives 51 reports, (0, 0) up
    // to (50, 5000). The tick sum is unsigned and wraps modulo 2^32, which the wrap case uses with
    // start 0u - 2500.
    std::vector<TReport> reports;
    for (double percent = first; percent <= last; percent += step, start += everyMs)
        reports.push_back({percent, start});
    return reports;
}

// Acknowledgements in pairs: half a percent after a pause of 99 ms, half a
// percent 1 ms later; 1 % every 100 ms on average, up to 50 % at 5000 ms.
std::vector<TReport> Bursty()
{
    // Tick 100 adds (0.5, 99) then (1, 100); tick 5000 adds (49.5, 4999) then (50, 5000), so the
    // sequence ends on the second report of a pair.
    std::vector<TReport> reports{{0, 0}};
    for (std::uint32_t tick = 100; tick <= 5000; tick += 100) {
        reports.push_back({double(tick) / 100 - 0.5, tick - 1});
        reports.push_back({double(tick) / 100, tick});
    }
    return reports;
}

// Takes head by value, so each concatenation leaves the shared bases such as kHalfWay untouched.
std::vector<TReport> operator+(std::vector<TReport> head, const std::vector<TReport> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A 200 MiB transfer at 20 MiB/s (1 % every 100 ms) up to 50 % at 5000 ms.
const std::vector<TReport> kHalfWay = Steady(0, 50, 1, 0, 100);
// 209715200 fits in int, so the product does not overflow before widening to int64.
constexpr std::int64_t k200MiB = 200 * 1024 * 1024;
// 50 % of 200 MiB is 100 Mo. 1 % per 100 ms is 2 MiB per 100 ms, i.e. 20 Mo/s. The remaining 100
// Mo at 20 Mo/s gives 5 s.
const QString kHalfWayAt20MiB = QStringLiteral("100.00 Mo/200.00 Mo (20.00 Mo/s) - Temps restant: 0mn5s");

class ProgressDisplay : public testing::TestWithParam<TDisplayCase> {};

// A fresh state per case. Only the final state after all reports is turned into a view, so
// intermediate views are not checked.
TEST_P(ProgressDisplay, ShowsTheSpeedOfTheLastSeconds)
{
    const TDisplayCase &c = GetParam();
    TProgressState state;
    for (const TReport &report : c.reports)
        NoteProgress(state, report.percent, report.tick);
    // French catalogue texts, which is where "Temps restant" and the Mo/Ko units in the expected
    // strings come from.
    const MessageTexts french = CopyMessages(MainTable(), Language::Francais);
    // The C locale fixes the decimal point to "." whatever the machine's locale, so the expected
    // strings stay stable.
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
    {"a time left just under a minute rounds up to the minute, not to 60 s",
     {{0, 0}, {50, 59600}},
     1192 * 1024,
     50,
     QStringLiteral("596.00 Ko/1.16 Mo (10.00 Ko/s) - Temps restant: 1mn0s")},
    {"a time left just under an hour rounds up to the hour",
     {{0, 0}, {50, 3599600}},
     71992 * 1024,
     50,
     QStringLiteral("35.15 Mo/70.30 Mo (10.00 Ko/s) - Temps restant: 1h0mn0s")},
    {"from the last report at least 3 s old, not from the one before the last",
     {{10, 0}, {40, 4000}, {50, 5000}},
     10 * 1024,
     50,
     QStringLiteral("5.00 Ko/10.00 Ko (819 o /s) - Temps restant: 0mn6s")},
    {"steady", kHalfWay, k200MiB, 50, kHalfWayAt20MiB},
    {"bursty: the same as steady, whichever report of a pair comes last", Bursty(), k200MiB, 50,
     kHalfWayAt20MiB},
    {"bursty, ending on the report after a pause", Bursty() + std::vector<TReport>{{50.5, 5099}}, k200MiB, 50,
     QStringLiteral("101.00 Mo/200.00 Mo (20.00 Mo/s) - Temps restant: 0mn5s")},
    {"stalled for longer than the window: no speed, no time left",
     kHalfWay + std::vector<TReport>{{50, 6000}, {50, 7000}, {50, 8000}}, k200MiB, 50,
     QStringLiteral("100.00 Mo/200.00 Mo (0 Ko/s) - Temps restant: N/A")},
    {"moving again after a stall: 1 % since the last report before the window",
     kHalfWay + std::vector<TReport>{{51, 9000}}, k200MiB, 51,
     QStringLiteral("102.00 Mo/200.00 Mo (512.00 Ko/s) - Temps restant: 3mn16s")},
    {"two reports in the same millisecond mid-file", kHalfWay + std::vector<TReport>{{50.5, 5000}}, k200MiB,
     50, QStringLiteral("101.00 Mo/200.00 Mo (20.33 Mo/s) - Temps restant: 0mn5s")},
    {"steady across the tick count's wrap", Steady(0, 50, 1, 0u - 2500, 100), k200MiB, 50, kHalfWayAt20MiB},
    {"two reports in a file's first millisecond: the sizes, no speed yet",
     {{0, 1000}, {5, 1000}},
     1024,
     5,
     QStringLiteral("51 o /1.00 Ko (0 Ko/s) - Temps restant: N/A")},
    {"a small file sent whole in one millisecond still shows its size",
     {{0, 7000}, {100, 7000}},
     477,
     100,
     QStringLiteral("477 o /477 o  (0 Ko/s) - Temps restant: N/A")},
    {"a file grown past its size while sent: no time left, not a negative one", Steady(0, 130, 1, 0, 100),
     k200MiB, 130, QStringLiteral("260.00 Mo/200.00 Mo (20.00 Mo/s) - Temps restant: 0mn0s")},
    {"a file grown to twice its size: no time left",
     {{0, 0}, {100, 100000}, {200, 200000}},
     100 * 1024,
     200,
     QStringLiteral("200.00 Ko/100.00 Ko (1.00 Ko/s) - Temps restant: 0mn0s")},
    {"a new file starts its own speed",
     Steady(0, 100, 1, 0, 100) + std::vector<TReport>{{0, 10050}, {1, 10250}, {2, 10450}}, k200MiB, 2,
     QStringLiteral("4.00 Mo/200.00 Mo (10.00 Mo/s) - Temps restant: 0mn20s")},
    {"a decode after its download starts its own speed",
     Steady(0, 100, 1, 0, 100) + std::vector<TReport>{{10, 10100}, {30, 10300}}, 100 * 1024, 30,
     QStringLiteral("30.00 Ko/100.00 Ko (100.00 Ko/s) - Temps restant: 0mn1s")},
    {"no size gives no speed",
     {{0, 0}, {40, 1000}},
     0,
     40,
     QStringLiteral("0 Ko/0 Ko (0 Ko/s) - Temps restant: N/A")},
    {"same tick: no speed yet",
     {{10, 500}, {30, 500}},
     1024,
     30,
     QStringLiteral("307 o /1.00 Ko (0 Ko/s) - Temps restant: N/A")},
    {"no progress: no speed, no time left",
     {{30, 500}, {30, 900}},
     1024,
     30,
     QStringLiteral("307 o /1.00 Ko (0 Ko/s) - Temps restant: N/A")},
    {"going back: a new file, no speed yet",
     {{30, 500}, {20, 900}},
     1024,
     20,
     QStringLiteral("205 o /1.00 Ko (0 Ko/s) - Temps restant: N/A")},
    {"the first report of a file: the sizes, no speed yet",
     {{25, 1000}},
     4000,
     25,
     QStringLiteral("1000 o /3.91 Ko (0 Ko/s) - Temps restant: N/A")},
    {"no report yet: only the gauge", {}, 1024, 0, std::nullopt},
    {"the gauge rounds half to even (down)",
     {{2.5, 0}},
     0,
     2,
     QStringLiteral("0 Ko/0 Ko (0 Ko/s) - Temps restant: N/A")},
    {"the gauge rounds half to even (up)",
     {{3.5, 0}, {3.5, 10}},
     0,
     4,
     QStringLiteral("0 Ko/0 Ko (0 Ko/s) - Temps restant: N/A")},
};

// Cases are named by index because `what` holds spaces, which gtest does not accept in test names;
// PrintTo shows the description on failure.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressDisplay, testing::ValuesIn(kDisplayCases),
                         [](const testing::TestParamInfo<TDisplayCase> &info) {
                             return "Case" + std::to_string(info.index);
                         });

// Expectations after all reports: the state's Percent and TickNow, and the oldest report kept in
// Recent.
struct TStateCase {
    const char *what;
    std::vector<TReport> reports;
    double percent;
    std::uint32_t tickNow;
    TReport speedFrom; // the report the speed counts from
};

class ProgressState : public testing::TestWithParam<TStateCase> {};

// Recent's front is the report the speed counts from. ASSERT ends the case before front() is
// reached on an empty container.
TEST_P(ProgressState, KeepsTheReportsOfTheRunningFileWithinTheWindow)
{
    const TStateCase &c = GetParam();
    TProgressState state;
    for (const TReport &report : c.reports)
        NoteProgress(state, report.percent, report.tick);
    // EXPECT_DOUBLE_EQ compares within a few ULPs, which suits values such as 0.00005.
    EXPECT_DOUBLE_EQ(state.Percent, c.percent) << c.what;
    EXPECT_EQ(state.TickNow, c.tickNow) << c.what;
    ASSERT_FALSE(state.Recent.empty()) << c.what;
    EXPECT_DOUBLE_EQ(state.Recent.front().Percent, c.speedFrom.percent) << c.what;
    EXPECT_EQ(state.Recent.front().Tick, c.speedFrom.tick) << c.what;
}

// The window is 3 s. At tick 5000 the reports at 0, 1000 and 2000 are all old enough, and only the
// latest, (30, 2000), stays. Across the wrap, 2000 - 0xFFFFF800 is 4048 ms modulo 2^32, so that
// report is kept as the window's start. The table also has 0 then 0 restarting, while 0.0001 after
// 0.00005 keeps the earlier report.
const TStateCase kStateCases[] = {
    {"two reports", {{10, 100}, {20, 300}}, 20, 300, {10, 100}},
    {"a new file forgets the previous reports",
     {{0, 50}, {80, 100}, {0.00005, 300}},
     0.00005,
     300,
     {0.00005, 300}},
    {"a negative near-zero percent is a new file too",
     {{0, 50}, {80, 100}, {-0.00005, 300}},
     -0.00005,
     300,
     {-0.00005, 300}},
    {"an empty file's 0 %, then a new file's: the new file's", {{0, 100}, {0, 300}}, 0, 300, {0, 300}},
    {"just above the new-file limit keeps the file's reports",
     {{0.00005, 100}, {0.0001, 300}},
     0.0001,
     300,
     {0.00005, 100}},
    {"going back starts anew", {{10, 100}, {80, 200}, {20, 300}}, 20, 300, {20, 300}},
    {"the last report 3 s old or older stays, older ones go",
     {{10, 0}, {20, 1000}, {30, 2000}, {40, 4000}, {50, 5000}},
     50,
     5000,
     {30, 2000}},
    {"a report exactly 3 s old is the window's start",
     {{10, 0}, {20, 1000}, {30, 4000}},
     30,
     4000,
     {20, 1000}},
    {"across the tick count's wrap",
     {{10, 0xFFFFF000u}, {20, 0xFFFFF800u}, {30, 2000}},
     30,
     2000,
     {20, 0xFFFFF800u}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressState, testing::ValuesIn(kStateCases),
                         [](const testing::TestParamInfo<TStateCase> &info) {
                             return "Case" + std::to_string(info.index);
                         });

// The first argument is the size, the second the part done: (400, 100) gives 25. A size of 0 gives
// 0 rather than a division by zero, even with 5 done.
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

// One throttle across a case's reports, so each answer depends on the earlier posts.
TEST_P(ProgressThrottle, PostsEvery100MsOrOnAWholePercent)
{
    const TThrottleCase &c = GetParam();
    TProgressThrottle throttle;
    std::vector<bool> posted;
    for (const auto &[tick, rounded] : c.reports)
        posted.push_back(throttle.ShouldPost(tick, rounded));
    EXPECT_EQ(posted, c.posted) << c.what;
}

// Elapsed time counts from the last post, not the last report. After a post at 0, tick 99 is
// refused though 49 ms passed since 50, and 100 posts. Across the wrap, 20 - 0xFFFFFFF0 is 36 ms
// (refused), while 200 - 0xFFFFFFF0 is 216 ms (posted).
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
