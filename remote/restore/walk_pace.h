#pragma once
// How long the walk may wait for a lane, from what it measured itself. Every
// rule errs toward fetching the version itself, as one by one would:
//
// - A fetch of its own brings the walk its first bytes no sooner than the
//   quickest it ever did (an opening and a first read), and its bytes no
//   faster than the highest rate it ever measured on the links (its own
//   bytes and the lanes' together, while lanes fetched beside it: on a link
//   they share, that is the link's rate; on links of their own, more than the
//   walk's alone). A measurement can only shorten a wait: a slow stretch, a
//   loaded machine or a small file cannot lengthen one.
// - So a wait costs the walk nothing while the lanes, all together, bring at
//   least that rate of the bytes it needs later. What a wait lasts beyond that
//   is a loss, paid from one allowance for the whole job: a first-bytes time,
//   and one more for each version the walk took whole from a lane (one it did
//   not open itself), kept up to kSavedFirstBytes of them. Once the allowance
//   is spent, the walk takes a version over as soon as the lanes fall behind.
//   All waits together cost the job at most one first-bytes time beyond what
//   the lanes saved it.
// - A rate measured while no lane fetched tells the walk's session alone,
//   not the link the lanes load (nor the link now: it may have changed since).
//   Until the walk has measured one with lanes at work, its waits earn nothing
//   from the lanes' bytes, and the lanes keep a version for the walk to
//   measure (fetch_ahead.h).
// - Before the walk has fetched anything itself, it waits for no lane.

#include <chrono>
#include <cstdint>
#include <optional>

namespace talvo {

class TWalkPace {
public:
    using Clock = std::chrono::steady_clock;

    // One of the walk's own fetches brought its first bytes after `firstBytes`.
    void NoteFirstBytes(Clock::duration firstBytes);
    // From the first bytes of one of the walk's own fetches to its last, the
    // links brought `bytes` in `took`; `withLanes`: lanes fetched meanwhile.
    void NoteLinkRate(std::uint64_t bytes, Clock::duration took, bool withLanes);
    // Whether a rate was measured with lanes at work.
    bool MeasuredWithLanes() const { return bytesPerSecond_ > 0; }

    // How much longer a wait that has lasted `waited`, in which the lanes
    // brought `brought` bytes, may go on; zero or less: no longer.
    Clock::duration WaitLeft(Clock::duration waited, std::uint64_t brought) const;
    // A wait ended (the version arrived, or the walk took it over): what it
    // lasted beyond what the lanes' bytes earned is spent.
    void NoteWaitEnded(Clock::duration waited, std::uint64_t brought);
    // The walk took a version whole from a lane: a first-bytes time it saved.
    void NoteTakenWhole();

private:
    Clock::duration Earned(std::uint64_t brought) const;
    Clock::duration Allowance() const;

    std::optional<Clock::duration> firstBytes_;
    double bytesPerSecond_ = 0; // with lanes at work; 0 before any
    Clock::duration saved_{}; // beyond the first first-bytes time; spent, it falls below zero
};

// Times one of the walk's own downloads from its progress reports: how long
// its first bytes took, and the links' rate from its first bytes to its last,
// what the lanes brought meanwhile counted with its own. A download whose
// bytes all came in one read tells its first bytes only: its time is that of
// its round trips, not of its bytes.
class TOwnFetchTimer {
public:
    using Clock = TWalkPace::Clock;

    explicit TOwnFetchTimer(Clock::time_point started) : started_(started) {}

    // The download had `current` bytes at `at`; the lanes had brought `lanes`
    // in all; `lanesAtWork`: some lane was fetching a version then.
    void Report(std::uint64_t current, std::uint64_t lanes, bool lanesAtWork, Clock::time_point at);
    // The download ended whole: what it measured goes to `pace`.
    void Ended(TWalkPace &pace) const;

private:
    struct TMark {
        std::uint64_t Current = 0, Lanes = 0;
        bool LanesAtWork = false;
        Clock::time_point At;
    };
    Clock::time_point started_;
    std::optional<TMark> start_, first_, last_; // the first report, its first bytes, the last
};

} // namespace talvo
