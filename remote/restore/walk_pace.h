#pragma once
// How fast the job's own session fetches, as the walk measures its own
// downloads, and how much longer than that the walk has waited for lanes. A
// lane slower than the job's session would be makes the walk wait beyond what
// fetching the version itself would take; the read-ahead may cost the job
// kLossAllowed in all that way, then it ends.

#include <chrono>
#include <cstdint>
#include <optional>

namespace talvo {

class TWalkPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLossAllowed{1000};

    // The walk's own session brought `bytes` in `took`, round trips included:
    // for small files that makes its rate low, and the lanes more welcome.
    void NoteOwnFetch(std::uint64_t bytes, Clock::duration took);
    // How long the job's session would take for `bytes`; none before it fetched any.
    std::optional<Clock::duration> OwnTime(std::uint64_t bytes) const;

    // A wait for a lane that lasted `beyond` longer than the walk's own fetch would have.
    void NoteLoss(Clock::duration beyond);
    Clock::duration LossLeft() const { return kLossAllowed - loss_; }

private:
    std::uint64_t ownBytes_ = 0;
    Clock::duration ownTime_{};
    Clock::duration loss_{};
};

} // namespace talvo
