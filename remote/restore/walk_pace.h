#pragma once
// How fast the job's own session fetches, as the walk measures its own
// downloads, and what the lanes have cost or saved the walk against that: a
// wait for a lane costs what it lasts beyond the walk's own fetch of what the
// lanes brought meanwhile; a version a lane brought whole saves the walk its
// own fetch of the bytes no wait counted. The read-ahead may cost the job
// kLossAllowed in all that way, then it ends: the lanes are slower than the
// job's session would be.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvo {

class TWalkPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLossAllowed{1000};

    // The walk's own session brought `bytes` in `took`, round trips included.
    void NoteOwnFetch(std::uint64_t bytes, Clock::duration took);
    // How long the job's session would take for `bytes`, at the best rate it
    // was seen at (round trips make small files slow): never more than it
    // would, so that the lanes are given no more credit than they earn. None
    // before the walk fetched anything itself.
    Clock::duration OwnTime(std::uint64_t bytes) const;

    // The lanes saved the walk its own fetch of `bytes`.
    void NoteSaved(std::uint64_t bytes);
    // The walk waited `waited` for a lane while the lanes brought `brought` bytes.
    void NoteWait(Clock::duration waited, std::uint64_t brought);
    // What waiting `waited` for `brought` bytes would cost against the walk's own fetch.
    Clock::duration Cost(Clock::duration waited, std::uint64_t brought) const;
    // What the lanes may still cost before the read-ahead ends.
    Clock::duration LossLeft() const { return kLossAllowed - loss_; }

private:
    double bytesPerSecond_ = 0; // the best seen; 0 before any
    Clock::duration loss_{};    // below zero while the lanes have saved more than they cost
};

// The bytes the lanes bring for one walk, so that each counts once in what
// the lanes saved or cost: one brought while the walk waits for a lane
// counts against that wait; any other, as saved when the walk takes its
// version whole.
class TLaneBytes {
public:
    using Clock = TWalkPace::Clock;

    explicit TLaneBytes(std::size_t versions) : counted_(versions, 0) {}

    // The lanes brought `bytes` more of version `index`.
    void Brought(std::size_t index, std::uint64_t bytes);
    // The walk waits for a lane from now until WaitEnded.
    void WaitStarts();
    // What the lanes brought since the wait started.
    std::uint64_t InWait() const { return inWait_; }
    // The wait lasted `waited`: its cost goes to `pace`.
    void WaitEnded(TWalkPace &pace, Clock::duration waited);
    // The walk takes version `index`, `size` bytes, whole from a lane: what
    // of it counted in no wait saved the walk its own fetch.
    void TakenWhole(TWalkPace &pace, std::size_t index, std::uint64_t size);

private:
    std::vector<std::uint64_t> counted_; // of each version, in a wait or as saved
    bool waiting_ = false;
    std::uint64_t inWait_ = 0;
};

} // namespace talvo
