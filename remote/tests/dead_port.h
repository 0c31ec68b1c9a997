#pragma once
// A loopback port that nothing listens on: bound, never listened, kept while
// the test runs, so a connection to it is refused at once.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace talvo::testing_support {

class TDeadPort {
public:
    TDeadPort() : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(descriptor_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::getsockname(descriptor_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~TDeadPort() { ::close(descriptor_); }
    TDeadPort(const TDeadPort &) = delete;
    TDeadPort &operator=(const TDeadPort &) = delete;
    std::uint16_t Port() const { return port_; }

private:
    int descriptor_;
    std::uint16_t port_ = 0;
};

} // namespace talvo::testing_support
