#include "restore/walk_pace.h"

#include <algorithm>

namespace talvo {

void TWalkPace::NoteOwnFetch(std::uint64_t bytes, Clock::duration took)
{
    ownBytes_ += bytes;
    ownTime_ += took;
}

std::optional<TWalkPace::Clock::duration> TWalkPace::OwnTime(std::uint64_t bytes) const
{
    if (ownBytes_ == 0)
        return std::nullopt;
    const double seconds =
        std::chrono::duration<double>(ownTime_).count() * double(bytes) / double(ownBytes_);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void TWalkPace::NoteLoss(Clock::duration beyond)
{
    loss_ += std::max(beyond, Clock::duration::zero());
}

} // namespace talvo
