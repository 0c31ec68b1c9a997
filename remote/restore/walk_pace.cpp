#include "restore/walk_pace.h"

#include <algorithm>

namespace talvo {
namespace {

// Bounds what a few bytes at a tiny rate would make of a wait.
constexpr std::chrono::hours kLongest{24};
// What the walk keeps of its savings: enough that one slow lane after many
// quick ones is waited for, not so much that a lane that crawls late in a long
// job holds it for long.
constexpr int kSavedFirstBytes = 8;

} // namespace

void TWalkPace::NoteFirstBytes(Clock::duration firstBytes)
{
    firstBytes_ = firstBytes_ ? std::min(*firstBytes_, firstBytes) : firstBytes;
}

void TWalkPace::NoteLinkRate(std::uint64_t bytes, Clock::duration took, bool withLanes)
{
    const double seconds = std::chrono::duration<double>(took).count();
    if (withLanes && seconds > 0 && bytes > 0)
        bytesPerSecond_ = std::max(bytesPerSecond_, double(bytes) / seconds);
}

TWalkPace::Clock::duration TWalkPace::Earned(std::uint64_t brought) const
{
    if (bytesPerSecond_ <= 0)
        return Clock::duration::zero();
    const double seconds = std::min(double(brought) / bytesPerSecond_, double(kLongest.count()) * 3600);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

TWalkPace::Clock::duration TWalkPace::Allowance() const
{
    if (!firstBytes_)
        return Clock::duration::zero();
    return std::max(*firstBytes_ + std::min(saved_, kSavedFirstBytes * *firstBytes_), Clock::duration::zero());
}

TWalkPace::Clock::duration TWalkPace::WaitLeft(Clock::duration waited, std::uint64_t brought) const
{
    if (!firstBytes_)
        return Clock::duration::zero();
    return Allowance() + Earned(brought) - waited;
}

void TWalkPace::NoteWaitEnded(Clock::duration waited, std::uint64_t brought)
{
    if (firstBytes_)
        saved_ = std::min(saved_, kSavedFirstBytes * *firstBytes_);
    saved_ -= std::max(waited - Earned(brought), Clock::duration::zero());
}

void TWalkPace::NoteTakenWhole()
{
    if (firstBytes_)
        saved_ = std::min(saved_ + *firstBytes_, kSavedFirstBytes * *firstBytes_);
}

void TOwnFetchTimer::Report(std::uint64_t current, std::uint64_t lanes, bool lanesAtWork, Clock::time_point at)
{
    const TMark mark{current, lanes, lanesAtWork, at};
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
                          last_->At - first_->At, first_->LanesAtWork && last_->LanesAtWork);
}

} // namespace talvo
