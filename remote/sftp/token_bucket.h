#pragma once
// A speed limit: tokens (bytes) flow in at a fixed rate up to a burst of a tenth of
// a second's worth; a transfer may move only as many bytes as there are tokens.
// The caller passes the time, so the bucket holds no clock of its own.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace talvo {

class TTokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TTokenBucket(std::uint64_t bytesPerSecond, Clock::time_point now);

    // Whole tokens there now; the bytes really moved are then passed to Consume.
    std::size_t Available(Clock::time_point now);
    void Consume(std::size_t bytes);
    // How long until a useful amount of tokens (a quantum) is there again.
    std::chrono::nanoseconds Delay(Clock::time_point now);

private:
    void Refill(Clock::time_point now);

    double rate_;     // tokens per second
    double capacity_; // burst
    double quantum_;  // smallest amount worth waking up for
    double tokens_;
    Clock::time_point last_;
};

} // namespace talvo
