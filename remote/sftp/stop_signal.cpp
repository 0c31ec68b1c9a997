/*
 * Implements the stop signal on a Linux eventfd. Request adds to its counter, which makes the
 * descriptor readable, and every check is a poll for readability through ReadableWithin:
 * IsRequested polls without waiting, and StopRequestedWithin waits up to a pause.
 */
#include "sftp/stop_signal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace talvo {

namespace {

// True when the descriptor (-1: none) becomes readable within the time-out.
using Clock = std::chrono::steady_clock;

bool ReadableWithin(int descriptor, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // The wait left is rounded up, so the poll never wakes before the deadline. It is also
        // clamped at zero, because a negative time-out would make poll wait with no limit.
        const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()),
                                   std::chrono::milliseconds(0));
        pollfd probe{descriptor, POLLIN, 0};
        const int ready = ::poll(&probe, 1, int(left.count()));
        if (ready > 0)
            return true;
        // Only an interrupted poll goes round again, with the time left recomputed. Time-outs and
        // real errors both count as not readable.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

TStopSignal::TStopSignal() : descriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // The constructor throws, so a TStopSignal always holds a valid descriptor.
    if (descriptor_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

TStopSignal::~TStopSignal()
{
    ::close(descriptor_);
}

void TStopSignal::Request()
{
    // The counter is never read back, so the descriptor stays readable from now on.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptor_, &one, sizeof one);
}

bool TStopSignal::IsRequested() const
{
    return ReadableWithin(descriptor_, std::chrono::milliseconds(0));
}

bool StopRequestedWithin(std::chrono::nanoseconds pause, const TStopSignal *stop)
{
    // The pause is rounded up to whole milliseconds: 1500 µs becomes 2 ms. A null signal passes
    // -1, which poll ignores, so the call only sleeps and returns false.
    return ReadableWithin(stop ? stop->Descriptor() : -1,
                          std::chrono::ceil<std::chrono::milliseconds>(pause));
}

} // namespace talvo
