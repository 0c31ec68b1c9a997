/*
 * Gives the relays their IPv4 loopback sockets, all close-on-exec. One helper listens on a port
 * the kernel picks and reports that port; the other connects to a given loopback port.
 */
#include "loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace talvo::testing_support {
namespace {

sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

int ListenOnLoopback(std::uint16_t &port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free port, and getsockname then reads it back into `port`.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // A failure at any of the three steps closes the socket and throws; the backlog is 16 pending
    // connections.
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(listener);
        throw std::runtime_error("a relay cannot listen");
    }
    port = ntohs(address.sin_port);
    return listener;
}

int ConnectToLoopback(std::uint16_t port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    // A blocking connect: a refused or failed connection closes the socket and returns -1 instead
    // of throwing.
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace talvo::testing_support
