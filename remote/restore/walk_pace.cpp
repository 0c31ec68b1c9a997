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
        ownBest_ = std::max(ownBest_, double(bytes) / seconds);
}

double TWalkPace::Rate(Clock::duration waited, std::uint64_t brought) const
{
    const double seconds = std::chrono::duration<double>(waited_ + waited).count();
    const double lanes = seconds > 0 ? double(broughtInWaits_ + brought) / seconds : 0;
    return std::max(ownBest_, lanes);
}

TWalkPace::Clock::duration TWalkPace::TimeAt(double bytesPerSecond, std::uint64_t bytes)
{
    if (bytesPerSecond <= 0)
        return Clock::duration::zero();
    const double seconds = std::min(double(bytes) / bytesPerSecond, double(kLongest.count()) * 3600);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void TWalkPace::NoteSaved(std::uint64_t bytes)
{
    loss_ = std::max(loss_ - OwnTime(bytes), Clock::duration(-kLongest));
}

TWalkPace::Clock::duration TWalkPace::Cost(Clock::duration waited, std::uint64_t brought) const
{
    return waited - TimeAt(Rate(waited, brought), brought);
}

void TWalkPace::NoteWait(Clock::duration waited, std::uint64_t brought)
{
    loss_ = std::clamp(loss_ + Cost(waited, brought), Clock::duration(-kLongest), Clock::duration(kLongest));
    waited_ += waited;
    broughtInWaits_ += brought;
}

void TOwnFetchTimer::Report(std::uint64_t current, std::uint64_t lanes, Clock::time_point at)
{
    const TMark mark{current, lanes, at};
    if (!start_)
        start_ = mark; // a resumed download starts past its first bytes
    else if (first_)
        last_ = mark;
    else if (current != start_->Current)
        first_ = mark;
}

void TOwnFetchTimer::Ended(TWalkPace &pace) const
{
    const std::optional<TMark> &from = last_ ? first_ : start_;
    const std::optional<TMark> &to = last_ ? last_ : first_;
    if (from && to)
        pace.NoteOwnFetch(to->Current - from->Current + (to->Lanes - from->Lanes), to->At - from->At);
}

void TLaneBytes::Brought(std::size_t index, std::uint64_t bytes)
{
    all_ += bytes;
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
