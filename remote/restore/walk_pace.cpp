#include "restore/walk_pace.h"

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
    const double seconds = std::chrono::duration<double>(ownTime_).count() * double(bytes) / double(ownBytes_);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void TWalkPace::NoteSaved(std::uint64_t bytes)
{
    if (const std::optional<Clock::duration> own = OwnTime(bytes))
        loss_ -= *own;
}

void TWalkPace::NoteWait(Clock::duration waited, Clock::duration own)
{
    loss_ += waited - own;
}

} // namespace talvo
