// The owner of short-lived job threads: going away, it stops them and
// returns only once they have ended.
#include "session/stoppable_threads.h"

#include "sftp/stop_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace talvo {
namespace {

using namespace std::chrono_literals;

// Bounds only: a job ends as soon as its stop is requested.
constexpr auto kBound = 60s;

// Each job holds a token until its thread is gone; none is left afterwards.
TEST(StoppableThreads, DestroyingStopsAndWaitsForEveryJob)
{
    std::atomic<int> stopped = 0;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> heldByJobs = token;
    {
        TStoppableThreads threads(kBound);
        for (int job = 0; job < 3; ++job)
            threads.Start([&stopped, token](const TStopSignal &stop) {
                if (StopRequestedWithin(kBound, &stop))
                    ++stopped;
            });
        token.reset();
        EXPECT_EQ(threads.Running(), 3);
    }
    EXPECT_TRUE(heldByJobs.expired()) << "every thread was gone before the owner";
    EXPECT_EQ(stopped, 3) << "every job saw its stop";
}

TEST(StoppableThreads, EndedJobsNoLongerCount)
{
    TStoppableThreads threads(kBound);
    std::atomic<bool> ended = false;
    threads.Start([&](const TStopSignal &) { ended = true; });
    threads.Start([](const TStopSignal &stop) { StopRequestedWithin(kBound, &stop); });
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (threads.Running() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(ended);
    EXPECT_EQ(threads.Running(), 1);
}

} // namespace
} // namespace talvo
