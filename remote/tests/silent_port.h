#pragma once
// A loopback port that listens but never accepts: a connection to it is
// made by the system and then never hears a word, so a client stays in the
// middle of its handshake until it gives up or is stopped.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace talvo::testing_support {

class TSilentPort {
public:
    TSilentPort() : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(descriptor_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(descriptor_, 16);
        ::getsockname(descriptor_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~TSilentPort() { ::close(descriptor_); }
    TSilentPort(const TSilentPort &) = delete;
    TSilentPort &operator=(const TSilentPort &) = delete;
    std::uint16_t Port() const { return port_; }

    // True once a client's connection waits in the queue; false when none
    // came within `boundMs`.
    bool CallerWaiting(int boundMs) const
    {
        pollfd waiting{descriptor_, POLLIN, 0};
        return ::poll(&waiting, 1, boundMs) == 1;
    }

private:
    int descriptor_;
    std::uint16_t port_ = 0;
};

} // namespace talvo::testing_support
