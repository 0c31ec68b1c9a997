#pragma once
// Proxy handshakes done on the client's socket before the SSH handshake. Each one
// leaves the socket as a plain byte stream to host:port, or throws ESftpError:
// ProxyAuthenticationFailed for refused credentials, ProxyRefused or a socket
// failure for a refused target, ProxyProtocolError for an answer it cannot read.

#include <cstdint>
#include <optional>
#include <string>

namespace talvo {

class TSocket;
struct TWaitLimits;

struct TProxyCredentials {
    std::string user;
    std::string password;
};

// SOCKS 4; a host that is no IPv4 address travels by name (SOCKS 4a). The user
// code, when given, is the request's user id.
void Socks4Handshake(TSocket &socket, const std::string &host, std::uint16_t port,
                     const std::string &userCode, const TWaitLimits &limits);

// SOCKS 5 with the "no authentication" method, or user name and password when given.
// Names travel unresolved, so the proxy resolves them.
void Socks5Handshake(TSocket &socket, const std::string &host, std::uint16_t port,
                     const std::optional<TProxyCredentials> &credentials, const TWaitLimits &limits);

// HTTP CONNECT, with Basic authentication when credentials are given.
void HttpConnectHandshake(TSocket &socket, const std::string &host, std::uint16_t port,
                          const std::optional<TProxyCredentials> &credentials, const TWaitLimits &limits);

} // namespace talvo
