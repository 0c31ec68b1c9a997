#pragma once
// How long the walk may wait for a lane, from what it measured itself. A
// fetch of its own brings the walk its first bytes no sooner than the
// quickest it ever did (the file's opening and its first read); then its
// bytes come at the rate the links had while it last fetched (its own bytes
// and the lanes' together: on a link they share, that is the link's rate; on
// links of their own, more than the walk's alone, which only shortens the
// waits). So a wait costs the walk nothing while the lanes, all together,
// bring at least that rate of the bytes it needs later, past that first
// wait. Once they fall behind, the walk takes the version over: each lane
// costs it that first wait at most, whatever its link does. Before the walk
// has fetched anything itself, it waits for no lane.

#include <chrono>
#include <cstdint>
#include <optional>

namespace talvo {

class TWalkPace {
public:
    using Clock = std::chrono::steady_clock;

    // One of the walk's own fetches brought its first bytes after
    // `firstBytes`. The quickest counts: a reconnection inside a fetch, or a
    // moment the link was busier, is no measure of the walk's session.
    void NoteFirstBytes(Clock::duration firstBytes);
    // From the first bytes of one of the walk's own fetches to its last, the
    // links brought `bytes` in `took`; the last such fetch sets the pace.
    void NoteLinkRate(std::uint64_t bytes, Clock::duration took);

    // How much longer a wait that has lasted `waited`, in which the lanes
    // brought `brought` bytes, may go on; zero or less: no longer.
    Clock::duration WaitLeft(Clock::duration waited, std::uint64_t brought) const;

private:
    std::optional<Clock::duration> firstBytes_;
    double bytesPerSecond_ = 0; // 0 before any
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

    // The download had `current` bytes at `at`; the lanes had brought `lanes` in all.
    void Report(std::uint64_t current, std::uint64_t lanes, Clock::time_point at);
    // The download ended whole: what it measured goes to `pace`.
    void Ended(TWalkPace &pace) const;

private:
    struct TMark {
        std::uint64_t Current = 0, Lanes = 0;
        Clock::time_point At;
    };
    Clock::time_point started_;
    std::optional<TMark> start_, first_, last_; // the first report, its first bytes, the last
};

} // namespace talvo
