#include "restore/walk_pace.h"

#include <algorithm>

namespace talvo {
namespace {

// Bounds what a few bytes at a tiny rate would make of a wait.
constexpr std::chrono::hours kLongest{24};

} // namespace

void TWalkPace::NoteFirstBytes(Clock::duration firstBytes)
{
    firstBytes_ = firstBytes_ ? std::min(*firstBytes_, firstBytes) : firstBytes;
}

void TWalkPace::NoteLinkRate(std::uint64_t bytes, Clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    if (seconds > 0 && bytes > 0)
        bytesPerSecond_ = double(bytes) / seconds;
}

TWalkPace::Clock::duration TWalkPace::WaitLeft(Clock::duration waited, std::uint64_t brought) const
{
    if (!firstBytes_)
        return Clock::duration::zero();
    const double seconds = bytesPerSecond_ > 0
                               ? std::min(double(brought) / bytesPerSecond_, double(kLongest.count()) * 3600)
                               : 0;
    const auto earned = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    return *firstBytes_ + earned - waited;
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
    if (!first_)
        return;
    pace.NoteFirstBytes(first_->At - started_);
    if (last_)
        pace.NoteLinkRate(last_->Current - first_->Current + (last_->Lanes - first_->Lanes),
                          last_->At - first_->At);
}

} // namespace talvo
