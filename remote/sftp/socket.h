#pragma once
// The client's own TCP socket, and with the name lookup (name_lookup.h) the only
// file of the client that calls the system's socket functions: non-blocking from
// the start, connected with a time-out, every wait interruptible by a stop
// request, every call repeated when a signal interrupts it. Failures are
// ESftpError with the socket origin.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace talvo {

class TStopSignal;

// How long one blocking step may wait, and what interrupts it (may be null).
struct TWaitLimits {
    std::chrono::milliseconds timeout;
    const TStopSignal *stop = nullptr;
};

// What a wait on a socket waits for; the two combine.
enum TReadiness : unsigned { kReadable = 1, kWritable = 2 };

// Waits until the descriptor is ready as asked. Throws TimedOut when the time-out
// passes and Cancelled when the stop request arrives first.
void WaitForDescriptor(int descriptor, unsigned readiness, std::chrono::milliseconds timeout,
                       const TStopSignal *stop);

// The bytes of a numeric IPv4 (4 bytes) or IPv6 (16 bytes) address; none for a name.
std::optional<std::vector<std::uint8_t>> NumericAddress(const std::string &host);

// The outcome of one send or receive that does not wait: the bytes moved (a receive
// of none: the peer closed the connection), or none yet because the socket would
// block, or the errno of a failure.
struct TSocketStep {
    std::size_t bytes = 0;
    bool wouldBlock = false;
    int error = 0;
};

class TSocket {
public:
    // Looks the host (a name or a numeric address) up and connects to the first
    // address that accepts; the lookup and the connection share the time-out,
    // and the stop request interrupts either.
    static TSocket Connect(const std::string &host, std::uint16_t port, const TWaitLimits &limits);

    TSocket(TSocket &&other) noexcept;
    TSocket &operator=(TSocket &&other) noexcept;
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
    ~TSocket();

    int Descriptor() const { return descriptor_; }

    TSocketStep SendSome(std::span<const std::uint8_t> bytes);
    TSocketStep ReceiveSome(std::span<std::uint8_t> into);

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
