/*
 * Keeps a lane's last move as a steady-clock tick count in an atomic, which any thread reads
 * without a lock; only the lane's thread counts bytes.
 */
#include "restore/lane_link.h"

namespace talvo {

using Clock = std::chrono::steady_clock;

TLaneLink::TLaneLink(std::unique_ptr<TStopSignal> interrupt)
    : interrupt_(std::move(interrupt)), lastMove_(Clock::now().time_since_epoch().count())
{
}

void TLaneLink::Restart()
{
    Moved();
}

void TLaneLink::Received(std::size_t bytes)
{
    sinceMove_ += bytes;
    if (sinceMove_ >= kLiveBytes)
        Moved();
}

void TLaneLink::Moved()
{
    // Resetting rather than subtracting: one 10000-byte chunk counts as a single move, not two.
    sinceMove_ = 0;
    lastMove_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

Clock::time_point TLaneLink::LastMove() const
{
    return Clock::time_point(Clock::duration(lastMove_.load(std::memory_order_relaxed)));
}

} // namespace talvo
