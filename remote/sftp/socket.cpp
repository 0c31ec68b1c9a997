/*
 * Opens TCP connections and moves bytes over them for the SFTP client, on non-blocking descriptors
 * only. Connect looks the host up and tries each address in turn, and the single-step SendSome and
 * ReceiveSome never wait. SendAll and ReceiveExact loop over those steps and wait through
 * WaitForDescriptor whenever a step would block, so every wait shares one deadline and can be
 * ended by the stop signal's descriptor. Every failure becomes an ESftpError, most with the socket
 * origin and the errno as its code.
 */
#include "sftp/socket.h"

#include "sftp/name_lookup.h"
#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace talvo {

namespace {

using Clock = std::chrono::steady_clock;

// Time left before the deadline, rounded down to whole milliseconds and never negative, so poll is
// never given a negative wait, which would mean waiting for ever.
std::chrono::milliseconds Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

[[noreturn]] void ThrowSocketError(int code, const std::string &what)
{
    throw ESftpError(TErrorOrigin::Socket, code, what + ": " + std::strerror(code));
}

// Returns 0 once connected, else the errno of the failure.
int ConnectOne(int descriptor, const addrinfo &address, Clock::time_point deadline, const TStopSignal *stop)
{
    // On a non-blocking socket, connect usually fails with EINPROGRESS. The outcome is then read
    // from SO_ERROR once the socket becomes writable.
    if (::connect(descriptor, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    // Throws TimedOut or Cancelled instead of returning when the wait fails, so only a finished
    // attempt reaches getsockopt.
    WaitForDescriptor(descriptor, kWritable, Remaining(deadline), stop);
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

void WaitForDescriptor(int descriptor, unsigned readiness, std::chrono::milliseconds timeout,
                       const TStopSignal *stop)
{
    const short events =
        short(((readiness & kReadable) ? POLLIN : 0) | ((readiness & kWritable) ? POLLOUT : 0));
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // A null stop gives the descriptor -1, which poll ignores, so only the socket can wake the
        // wait.
        pollfd fds[2] = {{descriptor, events, 0}, {stop ? stop->Descriptor() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, int(Remaining(deadline).count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            ThrowSocketError(errno, "poll");
        // Checked before the socket's readiness, so a stop request wins when both are ready at
        // once.
        if (fds[1].revents != 0)
            throw ESftpError(TSftpFailure::Cancelled, "stop requested while waiting on the network");
        // Any event counts, POLLERR and POLLHUP included; the caller's next send or receive then
        // reports the actual error.
        if (fds[0].revents != 0)
            return;
        // When poll returns early because the wait was rounded down, the loop polls again for what
        // remains.
        if (Remaining(deadline).count() == 0)
            throw ESftpError(TErrorOrigin::Socket, ETIMEDOUT, "no answer within the time-out");
    }
}

std::optional<std::vector<std::uint8_t>> NumericAddress(const std::string &host)
{
    // Sixteen bytes hold either family; for IPv4 inet_pton fills only the first four.
    std::array<std::uint8_t, 16> address{};
    if (::inet_pton(AF_INET, host.c_str(), address.data()) == 1)
        return std::vector<std::uint8_t>(address.begin(), address.begin() + 4);
    if (::inet_pton(AF_INET6, host.c_str(), address.data()) == 1)
        return std::vector<std::uint8_t>(address.begin(), address.end());
    return std::nullopt;
}

TSocket TSocket::Connect(const std::string &host, std::uint16_t port, const TWaitLimits &limits)
{
    // The deadline is set before the lookup, so the lookup's time is taken from the connection's
    // budget.
    const auto deadline = Clock::now() + limits.timeout;
    const TAddressList addresses = LookUpAddresses(host, port, limits.timeout, limits.stop);
    // Reported when the lookup yields no address at all.
    int lastError = EADDRNOTAVAIL;
    for (const addrinfo *address = addresses.get(); address; address = address->ai_next) {
        // The TSocket owns the descriptor, so a failed attempt is closed when the loop moves on.
        TSocket socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.descriptor_ < 0) {
            lastError = errno;
            continue;
        }
        lastError = ConnectOne(socket.descriptor_, *address, deadline, limits.stop);
        if (lastError == 0) {
            // Disables Nagle's algorithm so that small SSH packets are sent at once; a failure
            // here is ignored.
            const int on = 1;
            ::setsockopt(socket.descriptor_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return socket;
        }
    }
    ThrowSocketError(lastError, "connecting to " + host + ":" + std::to_string(port));
}

TSocket::TSocket(TSocket &&other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

TSocket &TSocket::operator=(TSocket &&other) noexcept
{
    // Closes the descriptor it holds before taking the other's; the source is left at -1 so its
    // destructor closes nothing.
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

TSocket::~TSocket()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// The one place where a socket is written or read: a call interrupted by a signal
// is made again, a call that would block says so.
TSocketStep TSocket::SendSome(std::span<const std::uint8_t> bytes)
{
    for (;;) {
        // MSG_NOSIGNAL makes a send on a closed connection fail with EPIPE instead of raising
        // SIGPIPE.
        const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            return {std::size_t(sent), false, 0};
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {0, true, 0};
        if (errno != EINTR)
            return {0, false, errno};
    }
}

TSocketStep TSocket::ReceiveSome(std::span<std::uint8_t> into)
{
    for (;;) {
        const ssize_t got = ::recv(descriptor_, into.data(), into.size(), 0);
        if (got >= 0)
            return {std::size_t(got), false, 0};
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {0, true, 0};
        if (errno != EINTR)
            return {0, false, errno};
    }
}

void TSocket::SendAll(std::span<const std::uint8_t> bytes, const TWaitLimits &limits)
{
    const auto deadline = Clock::now() + limits.timeout;
    while (!bytes.empty()) {
        const TSocketStep step = SendSome(bytes);
        if (step.error != 0)
            ThrowSocketError(step.error, "send");
        // A step that would block moves zero bytes, so the subspan after the wait leaves the
        // buffer unchanged.
        if (step.wouldBlock)
            WaitForDescriptor(descriptor_, kWritable, Remaining(deadline), limits.stop);
        bytes = bytes.subspan(step.bytes);
    }
}

void TSocket::ReceiveExact(std::span<std::uint8_t> into, const TWaitLimits &limits)
{
    const auto deadline = Clock::now() + limits.timeout;
    while (!into.empty()) {
        const TSocketStep step = ReceiveSome(into);
        if (step.error != 0)
            ThrowSocketError(step.error, "recv");
        if (step.wouldBlock)
            WaitForDescriptor(descriptor_, kReadable, Remaining(deadline), limits.stop);
        else if (step.bytes == 0)
            throw ESftpError(TErrorOrigin::Socket, 0, "connection closed by the peer");
        into = into.subspan(step.bytes);
    }
}

void TSocket::ShutDown()
{
    if (descriptor_ >= 0)
        ::shutdown(descriptor_, SHUT_RDWR);
}

} // namespace talvo
