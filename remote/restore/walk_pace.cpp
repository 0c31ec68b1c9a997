#include "restore/walk_pace.h"

#include <algorithm>

namespace talvo {
namespace {

// Bounds the sums, whatever a first tiny sample makes of the rate.
constexpr std::chrono::hours kLongest{24};

} // namespace

void TWalkPace::NoteOwnFetch(std::uint64_t bytes, Clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    if (seconds > 0)
        bytesPerSecond_ = std::max(bytesPerSecond_, double(bytes) / seconds);
}

TWalkPace::Clock::duration TWalkPace::OwnTime(std::uint64_t bytes) const
{
    if (bytesPerSecond_ <= 0)
        return Clock::duration::zero();
    const double seconds = std::min(double(bytes) / bytesPerSecond_, double(kLongest.count()) * 3600);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void TWalkPace::NoteSaved(std::uint64_t bytes)
{
    loss_ = std::max(loss_ - OwnTime(bytes), Clock::duration(-kLongest));
}

TWalkPace::Clock::duration TWalkPace::Cost(Clock::duration waited, std::uint64_t brought) const
{
    return waited - OwnTime(brought);
}

void TWalkPace::NoteWait(Clock::duration waited, std::uint64_t brought)
{
    loss_ = std::clamp(loss_ + Cost(waited, brought), Clock::duration(-kLongest), Clock::duration(kLongest));
}

void TLaneBytes::Brought(std::size_t index, std::uint64_t bytes)
{
    if (!waiting_)
        return;
    counted_[index] += bytes;
    inWait_ += bytes;
}

void TLaneBytes::WaitStarts()
{
    waiting_ = true;
    inWait_ = 0;
}

void TLaneBytes::WaitEnded(TWalkPace &pace, Clock::duration waited)
{
    pace.NoteWait(waited, inWait_);
    waiting_ = false;
    inWait_ = 0;
}

void TLaneBytes::TakenWhole(TWalkPace &pace, std::size_t index, std::uint64_t size)
{
    std::uint64_t &counted = counted_[index];
    pace.NoteSaved(size > counted ? size - counted : 0);
    counted = std::max(counted, size);
}

} // namespace talvo
