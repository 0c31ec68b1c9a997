#pragma once
// Loopback sockets of the test relays.

#include <cstdint>

namespace talvo::testing_support {

// A listening socket on a free loopback port, which goes to `port`; throws
// std::runtime_error when it cannot listen.
int ListenOnLoopback(std::uint16_t &port);
// A socket connected to a loopback port; -1 when nobody answers.
int ConnectToLoopback(std::uint16_t port);

} // namespace talvo::testing_support
