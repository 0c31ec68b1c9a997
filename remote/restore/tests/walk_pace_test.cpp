// How long the walk may wait for a lane: as long as its own fetch would take
// to bring its first bytes, and as long again as the lanes bring bytes at the
// pace the links had in its own last fetch; not at all before it has fetched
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
    pace.NoteLinkRate(kLinkRate, std::chrono::seconds(1));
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
// soon bytes come, not a rate: the lanes' bytes then earn the wait nothing.
TEST(WalkPaceTest, WhatTheWalkHasNotMeasuredEarnsTheWaitNothing)
{
    TWalkPace pace;
    EXPECT_LE(pace.WaitLeft(milliseconds(0), 1'000'000), Clock::duration::zero());
    pace.NoteFirstBytes(kFirstBytes);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(5), 1'000'000)), 15);
}

// The quickest first bytes count (a fetch that reconnected says nothing of
// the session); the last fetch's rate is the links' pace now.
TEST(WalkPaceTest, TheQuickestFirstBytesAndTheLastRateCount)
{
    TWalkPace pace = Measured();
    pace.NoteFirstBytes(std::chrono::seconds(3));
    pace.NoteLinkRate(kLinkRate / 2, std::chrono::seconds(1));
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(1000), 500'000)), 20);
}

// The walk's own download: how soon its first bytes came; the links' rate
// from its first bytes to its last, with what the lanes brought meanwhile;
// one whose bytes came in one read, its first bytes only.
TEST(WalkPaceTest, AnOwnFetchIsTimedOnItsBytes)
{
    const Clock::time_point start = Clock::now();
    struct TFetch {
        const char *what;
        std::uint64_t from;           // a resumed download starts there
        std::uint64_t lanesMeanwhile; // from the first bytes to the last
        std::uint64_t linkRate;       // bytes a second
    };
    for (const TFetch &row :
         {TFetch{"from the start", 0, 0, kLinkRate}, TFetch{"resumed", 400'000, 0, kLinkRate},
          TFetch{"the lanes beside it", 0, 500'000, kLinkRate + 500'000}}) {
        SCOPED_TRACE(row.what);
        TOwnFetchTimer timer(start);
        timer.Report(row.from, 7, start + milliseconds(20)); // the file is open
        // The first bytes after a round trip of 300 ms, then 1 MB/s.
        timer.Report(row.from + 30'000, 7, start + milliseconds(300));
        timer.Report(row.from + 530'000, 7 + row.lanesMeanwhile / 2, start + milliseconds(800));
        timer.Report(row.from + 1'030'000, 7 + row.lanesMeanwhile, start + milliseconds(1300));
        TWalkPace pace;
        timer.Ended(pace);
        // A wait of a second that brought what the links bring in one.
        EXPECT_EQ(Ms(pace.WaitLeft(std::chrono::seconds(1), row.linkRate)), 300);
    }
    TOwnFetchTimer allAtOnce(start);
    allAtOnce.Report(0, 0, start + milliseconds(20));
    allAtOnce.Report(500'000, 0, start + milliseconds(500));
    TWalkPace pace;
    allAtOnce.Ended(pace);
    EXPECT_EQ(Ms(pace.WaitLeft(milliseconds(0), 500'000)), 500);
}

} // namespace
} // namespace talvo
