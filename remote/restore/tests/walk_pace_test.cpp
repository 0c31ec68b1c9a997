// How long the walk may wait for a lane: its quickest first bytes, plus what
// the lanes' bytes earn at the highest rate it measured with lanes at work,
// less what earlier waits lost beyond that; not at all before it has fetched
// anything itself.
#include "restore/walk_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace talvo {
namespace {

using std::chrono::milliseconds;
using Clock = TWalkPace::Clock;

// The walk's own fetch brought its first bytes after 20 ms and saw the links
// at 1 MB/s: a byte the lanes bring earns the wait a microsecond.
constexpr milliseconds kFirstBytes{20};
constexpr std::uint64_t kLinkRate = 1'000'000;

long long Ms(Clock::duration duration)
{
    return std::chrono::duration_cast<milliseconds>(duration).count();
}

TWalkPace Measured()
{
    TWalkPace pace;
    pace.NoteFirstBytes(kFirstBytes);
    pace.NoteLinkRate(kLinkRate, std::chrono::seconds(1), true);
    return pace;
}

TEST(WalkPaceTest, AWaitGoesOnWhileTheLanesKeepUpWithTheWalksOwnPace)
{
    struct TCase {
        const char *what;
        milliseconds waited;
        std::uint64_t brought;
        long long leftMs;
    };
    const TWalkPace pace = Measured();
    for (const TCase &row : {
             TCase{"just started", milliseconds(0), 0, 20},
             TCase{"nothing came before the walk's own first bytes", milliseconds(20), 0, 0},
             TCase{"the lanes fill the link", milliseconds(1000), 1'000'000, 20},
             TCase{"the lanes bring more than the walk would", milliseconds(1000), 2'000'000, 1020},
             TCase{"the lanes crawl", milliseconds(1000), 10'000, -970},
         }) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Ms(pace.WaitLeft(row.waited, row.brought)), row.leftMs);
    }
}

// Before the walk has fetched anything itself, it cannot tell what a wait
// costs: it waits for no lane. A fetch whose bytes came in one read tells how
// soon bytes come, not a rate; nor does one with no lane at work beside it,
// which tells the walk's session alone and not the link the lanes load: the
// lanes' bytes then earn the wait nothing.
TEST(WalkPaceTest, WhatTheWalkHasNotMeasuredEarnsTheWaitNothing)
{
    TWalkPace pace;
    EXPECT_LE(pace.WaitLeft(milliseconds(0), 1'000'000), Clock::duration::zero());
    pace.NoteFirstBytes(kFirstBytes);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(5), 1'000'000)), 15);
    pace.NoteLinkRate(kLinkRate, std::chrono::seconds(1), false);
    EXPECT_FALSE(pace.MeasuredWithLanes());
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(5), 1'000'000)), 15);
    pace.NoteLinkRate(kLinkRate, std::chrono::seconds(1), true);
    EXPECT_TRUE(pace.MeasuredWithLanes());
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(5), 1'000'000)), 1015);
}

// A measurement only ever shortens a wait: slower first bytes (a fetch that
// reconnected, a loaded machine) and a lower rate (a slow stretch of the
// link) change nothing; quicker ones and a higher rate count.
TEST(WalkPaceTest, NoMeasurementLengthensAWait)
{
    TWalkPace pace = Measured();
    pace.NoteFirstBytes(std::chrono::seconds(3));
    pace.NoteLinkRate(kLinkRate / 10, std::chrono::seconds(1), true);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(1000), 500'000)), -480);
    pace.NoteFirstBytes(milliseconds(10));
    pace.NoteLinkRate(2 * kLinkRate, std::chrono::seconds(1), true);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(1000), 500'000)), -740);
}

// What waits lose beyond the lanes' bytes comes from one allowance for the
// job: a first-bytes time, and one more for each version taken whole from a
// lane, up to eight. Spent, the walk takes over as soon as the lanes fall
// behind; a wait the lanes' bytes paid for spends nothing.
TEST(WalkPaceTest, AllWaitsTogetherLoseOneFirstBytesTimeBeyondWhatTheLanesSaved)
{
    TWalkPace pace = Measured();
    pace.NoteWaitEnded(milliseconds(1000), 1'000'000);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 20) << "paid by the lanes' bytes";
    pace.NoteWaitEnded(milliseconds(15), 0);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 5);
    pace.NoteWaitEnded(milliseconds(30), 0);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 0) << "overspent";
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 1'000)), 1) << "the lanes' bytes still earn";
    pace.NoteTakenWhole();
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 0) << "the overspent part first";
    pace.NoteTakenWhole();
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 15);
    for (int taken = 0; taken < 20; ++taken)
        pace.NoteTakenWhole();
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 9 * 20);
    pace.NoteWaitEnded(milliseconds(100), 0);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 0)), 80);
}

// The walk's own download: how soon its first bytes came; the links' rate
// from its first bytes to its last, with what the lanes brought meanwhile,
// when lanes fetched from its first bytes to its last; one whose bytes came in
// one read, its first bytes only.
TEST(WalkPaceTest, AnOwnFetchIsTimedOnItsBytes)
{
    const Clock::time_point start = Clock::now();
    struct TFetch {
        const char *what;
        std::uint64_t from;           // a resumed download starts there
        std::uint64_t lanesMeanwhile; // from the first bytes to the last
        bool lanesFirst, lanesLast;   // at work at its first bytes, at its last
        long long leftMs;             // of a wait of a second that brought 1 MB
    };
    for (const TFetch &row : {
             TFetch{"from the start", 0, 0, true, true, 300},
             TFetch{"resumed", 400'000, 0, true, true, 300},
             TFetch{"the lanes' bytes beside it", 0, 500'000, true, true, -33},
             TFetch{"no lane at work at its first bytes", 0, 0, false, true, -700},
             TFetch{"no lane at work at its last", 0, 0, true, false, -700},
         }) {
        SCOPED_TRACE(row.what);
        TOwnFetchTimer timer(start);
        timer.Report(row.from, 7, row.lanesFirst, start + milliseconds(20)); // the file is open
        // The first bytes after a round trip of 300 ms, then 1 MB/s.
        timer.Report(row.from + 30'000, 7, row.lanesFirst, start + milliseconds(300));
        timer.Report(row.from + 530'000, 7 + row.lanesMeanwhile / 2, true, start + milliseconds(800));
        timer.Report(row.from + 1'030'000, 7 + row.lanesMeanwhile, row.lanesLast, start + milliseconds(1300));
        TWalkPace pace;
        timer.Ended(pace);
        EXPECT_EQ(Ms(pace.WaitLeft(std::chrono::seconds(1), kLinkRate)), row.leftMs);
    }
    TOwnFetchTimer allAtOnce(start);
    allAtOnce.Report(0, 0, true, start + milliseconds(20));
    allAtOnce.Report(500'000, 0, true, start + milliseconds(500));
    TWalkPace pace;
    allAtOnce.Ended(pace);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 500'000)), 500);
    EXPECT_FALSE(pace.MeasuredWithLanes());
}

} // namespace
} // namespace talvo
