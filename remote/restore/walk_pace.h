#pragma once
// How fast the job's own session fetches, as the walk measures its own
// downloads, and what the lanes have cost or saved the walk against that: a
// version a lane has ready saves the walk its own fetch of it, a wait for a
// lane costs what it lasts beyond the walk's own fetch of the rest. The
// read-ahead may cost the job kLossAllowed in all that way, then it ends: the
// lanes are slower than the job's session would be.

#include <chrono>
#include <cstdint>
#include <optional>

namespace talvo {

class TWalkPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLossAllowed{1000};

    // The walk's own session brought `bytes` in `took`, round trips included.
    void NoteOwnFetch(std::uint64_t bytes, Clock::duration took);
    // How long the job's session would take for `bytes`; none before it fetched any.
    std::optional<Clock::duration> OwnTime(std::uint64_t bytes) const;

    // The walk found a version of `bytes` ready.
    void NoteSaved(std::uint64_t bytes);
    // The walk waited `waited` for a lane where its own fetch would have taken `own`.
    void NoteWait(Clock::duration waited, Clock::duration own);
    // What the lanes may still cost before the read-ahead ends.
    Clock::duration LossLeft() const { return kLossAllowed - loss_; }

private:
    std::uint64_t ownBytes_ = 0;
    Clock::duration ownTime_{};
    Clock::duration loss_{}; // below zero while the lanes have saved more than they cost
};

} // namespace talvo
