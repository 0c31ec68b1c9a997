#pragma once
// A read-ahead lane's link as the walk sees it: the signal that interrupts the
// lane's session, and when the link last moved. It moves each time kLiveBytes
// more have arrived on it, whole packets or not: a slow link moves (eight lanes sharing a few tens of KB/s
// still bring kilobytes a second each), while a dead one, or one that only
// trickles a byte now and then to keep its socket open, does not.

#include "sftp/stop_signal.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace talvo {

class TLaneLink {
public:
    static constexpr std::uint64_t kLiveBytes = 4096;

    explicit TLaneLink(std::unique_ptr<TStopSignal> interrupt);
    TLaneLink(const TLaneLink &) = delete;
    TLaneLink &operator=(const TLaneLink &) = delete;

    TStopSignal &Interrupt() const { return *interrupt_; }

    // On the lane's thread: a transfer starts, which counts as a move; bytes
    // arrive on the link.
    void Restart();
    void Received(std::size_t bytes);

    // From any thread.
    std::chrono::steady_clock::time_point LastMove() const;

private:
    void Moved();

    std::unique_ptr<TStopSignal> interrupt_;
    std::uint64_t sinceMove_ = 0; // the lane's thread's own
    std::atomic<std::chrono::steady_clock::rep> lastMove_;
};

} // namespace talvo
