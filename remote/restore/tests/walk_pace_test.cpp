// What the lanes save or cost the walk: each byte they bring counts once,
// against the wait it came in or, failing that, as saved when the walk takes
// its version whole; and the pace they are held against.
#include "restore/walk_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace talvo {
namespace {

using std::chrono::milliseconds;
using Clock = TWalkPace::Clock;

// The job's own session is seen at 1 MB/s: a byte saves a microsecond.
constexpr std::uint64_t kOwnRate = 1'000'000;
constexpr std::uint64_t kVersion = 500'000; // half a second of the walk's own fetch

long long LossLeftMs(const TWalkPace &pace)
{
    return std::chrono::duration_cast<milliseconds>(pace.LossLeft()).count();
}

TWalkPace SeenAtOwnRate()
{
    TWalkPace pace;
    pace.NoteOwnFetch(kOwnRate, std::chrono::seconds(1));
    return pace;
}

// How much of version 1 the lanes bring while the walk decodes, the rest
// coming while it waits for version 0.
struct TCase {
    const char *what;
    std::uint64_t broughtBeforeTheWait;
};

// The walk waits a second for version 0 while the lanes bring it and version
// 1 whole, then takes both ready. The walk would have fetched them in a
// second itself: whichever way the bytes came, the lanes saved nothing and
// cost nothing, each byte counted once (counted twice, the bytes of the wait
// would save the walk a second more).
TEST(WalkPaceTest, EachByteTheLanesBringCountsOnce)
{
    for (const TCase &row : {TCase{"version 1 brought in the wait", 0},
                             TCase{"version 1 brought while the walk decoded", kVersion},
                             TCase{"half of it each way", kVersion / 2}}) {
        SCOPED_TRACE(row.what);
        TWalkPace pace = SeenAtOwnRate();
        TLaneBytes lanes(2);
        lanes.Brought(1, row.broughtBeforeTheWait);
        lanes.WaitStarts();
        lanes.Brought(0, kVersion);
        lanes.Brought(1, kVersion - row.broughtBeforeTheWait);
        EXPECT_EQ(lanes.InWait(), 2 * kVersion - row.broughtBeforeTheWait);
        lanes.WaitEnded(pace, std::chrono::seconds(1));
        // The wait cost what the bytes of version 1 that came before it saved.
        EXPECT_EQ(LossLeftMs(pace), 1000 - (long long)row.broughtBeforeTheWait / 1000);
        lanes.TakenWhole(pace, 0, kVersion);
        lanes.TakenWhole(pace, 1, kVersion);
        EXPECT_EQ(LossLeftMs(pace), 1000);
        EXPECT_EQ(lanes.All(), 2 * kVersion);
    }
}

// A wait in which nothing comes costs all of its time; once the loss allowed
// is used up, the lanes may cost nothing more. Taking a version twice saves once.
TEST(WalkPaceTest, AWaitForNothingCostsItsTime)
{
    TWalkPace pace = SeenAtOwnRate();
    TLaneBytes lanes(1);
    lanes.Brought(0, kVersion);
    lanes.TakenWhole(pace, 0, kVersion);
    lanes.TakenWhole(pace, 0, kVersion);
    EXPECT_EQ(LossLeftMs(pace), 1500);
    lanes.WaitStarts();
    EXPECT_EQ(pace.Cost(milliseconds(1500), lanes.InWait()), milliseconds(1500));
    lanes.WaitEnded(pace, milliseconds(1500));
    EXPECT_EQ(LossLeftMs(pace), 0);
}

// The walk's own fetch shared the link with the lanes and was seen at a
// quarter of it: the lanes that fill the link while the walk waits earn no
// credit for it, and once they crawl, their wait costs nearly all its time.
TEST(WalkPaceTest, TheLanesFillingASharedLinkSetThePace)
{
    TWalkPace pace;
    pace.NoteOwnFetch(kOwnRate / 4, std::chrono::seconds(1));
    for (int wait = 0; wait < 4; ++wait)
        pace.NoteWait(std::chrono::seconds(1), kOwnRate);
    EXPECT_EQ(LossLeftMs(pace), 1000);
    EXPECT_EQ(pace.OwnTime(kVersion), milliseconds(500));
    // 10 kB in a second: at the rate of all the waits, 4.01 MB in 5 s.
    pace.NoteWait(std::chrono::seconds(1), 10'000);
    EXPECT_NEAR(LossLeftMs(pace), 12, 1);
}

// The walk's own download is timed from its first bytes to its last, with
// what the lanes brought meanwhile; all at once, from its first report.
TEST(WalkPaceTest, AnOwnFetchIsTimedOnItsBytes)
{
    const Clock::time_point start = Clock::now();
    struct TFetch {
        const char *what;
        std::uint64_t from;             // a resumed download starts there
        std::uint64_t lanesMeanwhile;   // from the first bytes to the last
        std::uint64_t expectedRate;     // bytes a second
    };
    for (const TFetch &row : {TFetch{"from the start", 0, 0, kOwnRate},
                              TFetch{"resumed", 400'000, 0, kOwnRate},
                              TFetch{"the lanes beside it", 0, 500'000, kOwnRate + 500'000}}) {
        SCOPED_TRACE(row.what);
        TOwnFetchTimer timer;
        timer.Report(row.from, 7, start);
        // The first bytes after a round trip of 300 ms, then 1 MB/s.
        timer.Report(row.from + 30'000, 7, start + milliseconds(300));
        timer.Report(row.from + 530'000, 7 + row.lanesMeanwhile / 2, start + milliseconds(800));
        timer.Report(row.from + 1'030'000, 7 + row.lanesMeanwhile, start + milliseconds(1300));
        TWalkPace pace;
        timer.Ended(pace);
        EXPECT_EQ(pace.OwnTime(row.expectedRate), std::chrono::seconds(1));
    }
    TOwnFetchTimer allAtOnce;
    allAtOnce.Report(0, 0, start);
    allAtOnce.Report(kVersion, 0, start + milliseconds(500));
    TWalkPace pace;
    allAtOnce.Ended(pace);
    EXPECT_EQ(pace.OwnTime(kOwnRate), std::chrono::seconds(1));
}

} // namespace
} // namespace talvo
