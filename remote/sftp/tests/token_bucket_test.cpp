/*
 * Checks the token bucket against a fixed time point that each test advances by hand, so no test
 * really waits. The tests cover the starting burst, the refill up to the burst, the total a greedy
 * sender moves in ten seconds, the delay to the next quantum, and the 1 KiB floor on the burst at
 * slow rates.
 */
#include "sftp/token_bucket.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using namespace std::chrono_literals;
using Clock = TTokenBucket::Clock;

TEST(TokenBucket, StartsWithATenthOfASecondAndRefillsAtTheRate)
{
    const Clock::time_point start{};
    TTokenBucket bucket(100000, start);
    EXPECT_EQ(bucket.Available(start), 10000u);
    bucket.Consume(10000);
    EXPECT_EQ(bucket.Available(start), 0u);
    EXPECT_EQ(bucket.Available(start + 50ms), 5000u);
    EXPECT_EQ(bucket.Available(start + 10s), 10000u) << "never more than the burst";
}

TEST(TokenBucket, MovesNoMoreThanTheRateOverTime)
{
    // A sender that takes whatever is there, every millisecond, for ten seconds.
    const Clock::time_point start{};
    TTokenBucket bucket(256 * 1024, start);
    std::uint64_t moved = 0;
    for (auto t = start; t <= start + 10s; t += 1ms) {
        const std::size_t taken = bucket.Available(t);
        bucket.Consume(taken);
        moved += taken;
    }
    // At 262144 bytes per second the burst is 26214.4 tokens and ten seconds add 2621440. The
    // sender takes only whole tokens, so it moves at most the sum of those two.
    const std::uint64_t allowed = 10 * 256 * 1024 + 256 * 1024 / 10; // rate x time + one burst
    EXPECT_LE(moved, allowed);
    EXPECT_GE(moved, allowed - 1024);
}

TEST(TokenBucket, DelayIsTheTimeToTheNextQuantum)
{
    const Clock::time_point start{};
    TTokenBucket bucket(1024 * 1024, start); // burst 104857, quantum 16 KiB
    EXPECT_EQ(bucket.Delay(start), 0ns);
    bucket.Consume(bucket.Available(start));
    const auto delay = bucket.Delay(start);
    EXPECT_EQ(std::chrono::ceil<std::chrono::microseconds>(delay), 15625us); // 16384 / 1 MiB/s
    EXPECT_GE(bucket.Available(start + delay), 16384u);
}

TEST(TokenBucket, SlowRatesStillBurstAKibibyte)
{
    const Clock::time_point start{};
    TTokenBucket bucket(100, start);
    EXPECT_EQ(bucket.Available(start), 1024u);
    bucket.Consume(1024);
    // At 100 bytes per second the quantum equals the 1024-byte burst, because that is below 16
    // KiB, so refilling it takes 10.24 s.
    EXPECT_EQ(std::chrono::ceil<std::chrono::milliseconds>(bucket.Delay(start)), 10240ms);
}

} // namespace
} // namespace talvo
