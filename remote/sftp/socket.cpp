#include "sftp/socket.h"

#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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

std::chrono::milliseconds Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

[[noreturn]] void ThrowSocketError(int code, const std::string &what)
{
    throw ESftpError(TErrorOrigin::Socket, code, what + ": " + std::strerror(code));
}

struct TAddressListDeleter {
    void operator()(addrinfo *list) const { ::freeaddrinfo(list); }
};
using TAddressList = std::unique_ptr<addrinfo, TAddressListDeleter>;

TAddressList Resolve(const std::string &host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc == EAI_SYSTEM)
        ThrowSocketError(errno, "resolving " + host);
    if (rc != 0)
        throw ESftpError(TErrorOrigin::Socket, rc, "resolving " + host + ": " + ::gai_strerror(rc));
    return TAddressList(found);
}

// Returns 0 once connected, else the errno of the failure.
int ConnectOne(int descriptor, const addrinfo &address, Clock::time_point deadline, const TStopSignal *stop)
{
    if (::connect(descriptor, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    WaitForDescriptor(descriptor, POLLOUT, Remaining(deadline), stop);
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

short WaitForDescriptor(int descriptor, short events, std::chrono::milliseconds timeout,
                        const TStopSignal *stop)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        pollfd fds[2] = {{descriptor, events, 0}, {stop ? stop->Descriptor() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, int(Remaining(deadline).count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            ThrowSocketError(errno, "poll");
        if (fds[1].revents != 0)
            throw ESftpError(TSftpFailure::Cancelled, "stop requested while waiting on the network");
        if (fds[0].revents != 0)
            return fds[0].revents;
        if (Remaining(deadline).count() == 0)
            throw ESftpError(TErrorOrigin::Socket, ETIMEDOUT, "no answer within the time-out");
    }
}

void PauseUnlessStopped(std::chrono::nanoseconds pause, const TStopSignal *stop)
{
    const auto deadline = Clock::now() + pause;
    for (;;) {
        pollfd fds[1] = {{stop ? stop->Descriptor() : -1, POLLIN, 0}};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return;
        if (::poll(fds, 1, int(left.count())) > 0)
            throw ESftpError(TSftpFailure::Cancelled, "stop requested while pausing for the speed limit");
    }
}

TSocket TSocket::Connect(const std::string &host, std::uint16_t port, const TWaitLimits &limits)
{
    const auto deadline = Clock::now() + limits.timeout;
    const TAddressList addresses = Resolve(host, port);
    int lastError = EADDRNOTAVAIL;
    for (const addrinfo *address = addresses.get(); address; address = address->ai_next) {
        TSocket socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.descriptor_ < 0) {
            lastError = errno;
            continue;
        }
        lastError = ConnectOne(socket.descriptor_, *address, deadline, limits.stop);
        if (lastError == 0) {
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

void TSocket::SendAll(std::span<const std::uint8_t> bytes, const TWaitLimits &limits)
{
    const auto deadline = Clock::now() + limits.timeout;
    while (!bytes.empty()) {
        const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes = bytes.subspan(std::size_t(sent));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitForDescriptor(descriptor_, POLLOUT, Remaining(deadline), limits.stop);
        } else if (errno != EINTR) {
            ThrowSocketError(errno, "send");
        }
    }
}

void TSocket::ReceiveExact(std::span<std::uint8_t> into, const TWaitLimits &limits)
{
    const auto deadline = Clock::now() + limits.timeout;
    while (!into.empty()) {
        const ssize_t got = ::recv(descriptor_, into.data(), into.size(), 0);
        if (got > 0) {
            into = into.subspan(std::size_t(got));
        } else if (got == 0) {
            throw ESftpError(TErrorOrigin::Socket, 0, "connection closed by the peer");
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitForDescriptor(descriptor_, POLLIN, Remaining(deadline), limits.stop);
        } else if (errno != EINTR) {
            ThrowSocketError(errno, "recv");
        }
    }
}

void TSocket::ShutDown()
{
    if (descriptor_ >= 0)
        ::shutdown(descriptor_, SHUT_RDWR);
}

} // namespace talvo
