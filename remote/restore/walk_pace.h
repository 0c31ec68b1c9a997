#pragma once
// How fast the job's own session would fetch alone, and what the lanes have
// cost or saved the walk against that: a wait for a lane costs what it lasts
// beyond the walk's own fetch of what the lanes brought meanwhile; a version a
// lane brought whole saves the walk its own fetch of the bytes no wait
// counted. The read-ahead may cost the job kLossAllowed in all that way, then
// it ends: the lanes are slower than the job's session would be.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace talvo {

class TWalkPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLossAllowed{1000};

    // The walk's own session brought `bytes` in `took` (TOwnFetchTimer).
    void NoteOwnFetch(std::uint64_t bytes, Clock::duration took);
    // How long the job's session would take for `bytes` alone: at the best
    // rate the walk was seen at, or at the rate of all that the lanes brought
    // while the walk waited, when that is higher (on a link they share, the
    // walk's own fetches had only a part of it). Never more than it would, so
    // that the lanes are given no more credit than they earn. None before the
    // walk fetched anything or waited.
    Clock::duration OwnTime(std::uint64_t bytes) const { return TimeAt(Rate(), bytes); }

    // The lanes saved the walk its own fetch of `bytes`.
    void NoteSaved(std::uint64_t bytes);
    // The walk waited `waited` for a lane while the lanes brought `brought` bytes.
    void NoteWait(Clock::duration waited, std::uint64_t brought);
    // What waiting `waited` for `brought` bytes would cost against the walk's
    // own fetch, that wait counted in the lanes' rate.
    Clock::duration Cost(Clock::duration waited, std::uint64_t brought) const;
    // What the lanes may still cost before the read-ahead ends.
    Clock::duration LossLeft() const { return kLossAllowed - loss_; }

private:
    double Rate(Clock::duration waited = {}, std::uint64_t brought = 0) const;
    static Clock::duration TimeAt(double bytesPerSecond, std::uint64_t bytes);

    double ownBest_ = 0; // bytes a second; 0 before any
    Clock::duration waited_{};
    std::uint64_t broughtInWaits_ = 0;
    Clock::duration loss_{}; // below zero while the lanes have saved more than they cost
};

// Times one of the walk's own downloads from its progress reports, from its
// first bytes to its last: the round trips before them (opening the file, the
// first request) count no more in the walk's rate than in the lanes' bytes it
// is held against. What the lanes brought meanwhile counts with the walk's
// own bytes: on a link they share, the walk alone would have had their part
// of it; on links of their own, the walk's rate comes out too high, which only
// gives the lanes less credit. A download whose bytes all came at once is
// timed from its start.
class TOwnFetchTimer {
public:
    using Clock = TWalkPace::Clock;

    // The download had `current` bytes at `at`; the lanes had brought `lanes` in all.
    void Report(std::uint64_t current, std::uint64_t lanes, Clock::time_point at);
    // The download ended whole: its sample goes to `pace`.
    void Ended(TWalkPace &pace) const;

private:
    struct TMark {
        std::uint64_t Current = 0, Lanes = 0;
        Clock::time_point At;
    };
    std::optional<TMark> start_, first_, last_; // the first report, its first bytes, the last
};

// The bytes the lanes bring for one walk, so that each counts once in what
// the lanes saved or cost: one brought while the walk waits for a lane
// counts against that wait; any other, as saved when the walk takes its
// version whole.
class TLaneBytes {
public:
    using Clock = TWalkPace::Clock;

    explicit TLaneBytes(std::size_t versions) : counted_(versions, 0) {}

    // The lanes brought `bytes` more of version `index`, as they arrived on
    // the link: with the protocol's own, a version may bring more than its size.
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
    // All that the lanes brought, waited for or not.
    std::uint64_t All() const { return all_; }

private:
    std::vector<std::uint64_t> counted_; // of each version, in a wait or as saved
    bool waiting_ = false;
    std::uint64_t inWait_ = 0;
    std::uint64_t all_ = 0;
};

} // namespace talvo
