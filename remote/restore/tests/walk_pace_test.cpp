// What the lanes save or cost the walk: each byte they bring counts once,
// against the wait it came in or, failing that, as saved when the walk takes
// its version whole.
#include "restore/walk_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace talvo {
namespace {

using std::chrono::milliseconds;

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

// The walk waits half a second for version 0 while the lanes bring it and
// version 1 whole, then takes both ready. The walk would have fetched them
// in a second itself: whichever way the bytes came, the lanes saved half a
// second, counted once.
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
        lanes.WaitEnded(pace, milliseconds(500));
        // What came in the wait beyond version 0 offsets it at once.
        EXPECT_EQ(LossLeftMs(pace), 1000 + (long long)(kVersion - row.broughtBeforeTheWait) / 1000);
        lanes.TakenWhole(pace, 0, kVersion);
        lanes.TakenWhole(pace, 1, kVersion);
        EXPECT_EQ(LossLeftMs(pace), 1500);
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

} // namespace
} // namespace talvo
