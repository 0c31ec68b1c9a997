/*
 * Limits a transfer's speed with a bucket of fractional tokens that is topped up lazily from the
 * times callers pass in. Available and Delay refill by the time elapsed before they answer, and
 * Consume then subtracts what was really moved. The burst is a tenth of a second at the rate but
 * never under 1 KiB, and Delay waits for a quantum of at most 16 KiB rather than for single bytes.
 */
#include "sftp/token_bucket.h"

#include <algorithm>
#include <cmath>

namespace talvo {

namespace {
constexpr double kMinimumBurst = 1024;
constexpr double kLargestQuantum = 16 * 1024;
} // namespace

TTokenBucket::TTokenBucket(std::uint64_t bytesPerSecond, Clock::time_point now)
    : rate_(double(std::max<std::uint64_t>(bytesPerSecond, 1))),
      capacity_(std::max(rate_ / 10, kMinimumBurst)), quantum_(std::min(capacity_, kLargestQuantum)),
      tokens_(capacity_), last_(now)
{
}

void TTokenBucket::Refill(Clock::time_point now)
{
    // A time that is not later than the last one adds nothing and leaves last_ as it is, so an
    // earlier time cannot take back a refill.
    if (now <= last_)
        return;
    const double seconds = std::chrono::duration<double>(now - last_).count();
    tokens_ = std::min(capacity_, tokens_ + seconds * rate_);
    last_ = now;
}

std::size_t TTokenBucket::Available(Clock::time_point now)
{
    Refill(now);
    return std::size_t(std::floor(tokens_));
}

void TTokenBucket::Consume(std::size_t bytes)
{
    tokens_ = std::max(0.0, tokens_ - double(bytes));
}

std::chrono::nanoseconds TTokenBucket::Delay(Clock::time_point now)
{
    Refill(now);
    if (tokens_ >= quantum_)
        return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(std::int64_t(std::ceil((quantum_ - tokens_) / rate_ * 1e9)));
}

} // namespace talvo
