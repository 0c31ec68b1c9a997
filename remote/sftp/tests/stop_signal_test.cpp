#include "sftp/sftp_error.h"
#include "sftp/socket.h"
#include "sftp/stop_signal.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace talvo {
namespace {

using namespace std::chrono_literals;

TEST(StopSignal, StaysRequestedOnceRequested)
{
    TStopSignal stop;
    EXPECT_FALSE(stop.IsRequested());
    stop.Request();
    EXPECT_TRUE(stop.IsRequested());
    stop.Request();
    EXPECT_TRUE(stop.IsRequested());
}

// A wait on a socket that never becomes readable ends only through the stop request,
// made from another thread; the hour-long time-out would otherwise hold it.
TEST(StopSignal, EndsAWaitFromAnotherThread)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    TStopSignal stop;
    std::thread requester([&] { stop.Request(); });
    try {
        WaitForDescriptor(pair[0], kReadable, 1h, &stop);
        ADD_FAILURE() << "the wait ended without the stop request";
    } catch (const ESftpError &error) {
        EXPECT_EQ(error.Failure(), TSftpFailure::Cancelled);
    }
    requester.join();
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(StopSignal, AWaitWithoutItTimesOut)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    try {
        WaitForDescriptor(pair[0], kReadable, 10ms, nullptr);
        ADD_FAILURE() << "the wait ended without data";
    } catch (const ESftpError &error) {
        EXPECT_EQ(error.Failure(), TSftpFailure::TimedOut);
    }
    ::close(pair[0]);
    ::close(pair[1]);
}

// The pause of the speed limit and the second between two connection attempts:
// a stop request ends them at once, from another thread too; without one they pass.
TEST(StopSignal, StopRequestedWithinTellsAStopFromAPauseThatPassed)
{
    TStopSignal early;
    early.Request();
    EXPECT_TRUE(StopRequestedWithin(1h, &early));

    TStopSignal late;
    std::thread requester([&] { late.Request(); });
    EXPECT_TRUE(StopRequestedWithin(1h, &late));
    requester.join();

    const TStopSignal never;
    EXPECT_FALSE(StopRequestedWithin(10ms, &never));
    EXPECT_FALSE(StopRequestedWithin(10ms, nullptr));
}

} // namespace
} // namespace talvo
