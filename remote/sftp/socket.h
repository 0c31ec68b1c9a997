#pragma once
// The client's own TCP socket: non-blocking from the start, connected with a
// time-out, every wait interruptible by a stop request. Failures are ESftpError
// with the socket origin.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace talvo {

class TStopSignal;

// How long one blocking step may wait, and what interrupts it (may be null).
struct TWaitLimits {
    std::chrono::milliseconds timeout;
    const TStopSignal *stop = nullptr;
};

// Waits for poll events on a descriptor. Throws TimedOut when the time-out passes
// and Cancelled when the stop request arrives first; returns the events seen.
short WaitForDescriptor(int descriptor, short events, std::chrono::milliseconds timeout,
                        const TStopSignal *stop);

// Sleeps for the pause unless the stop request arrives first (then Cancelled).
void PauseUnlessStopped(std::chrono::nanoseconds pause, const TStopSignal *stop);

class TSocket {
public:
    // Resolves the host (a name or a numeric address) and connects to the first
    // address that accepts within the time-out.
    static TSocket Connect(const std::string &host, std::uint16_t port, const TWaitLimits &limits);

    TSocket(TSocket &&other) noexcept;
    TSocket &operator=(TSocket &&other) noexcept;
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
    ~TSocket();

    int Descriptor() const { return descriptor_; }

    void SendAll(std::span<const std::uint8_t> bytes, const TWaitLimits &limits);
    // Reads exactly into.size() bytes; a closed connection is ConnectionLost.
    void ReceiveExact(std::span<std::uint8_t> into, const TWaitLimits &limits);
    // Ends both directions so that any further send or receive fails at once.
    void ShutDown();

private:
    explicit TSocket(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

} // namespace talvo
