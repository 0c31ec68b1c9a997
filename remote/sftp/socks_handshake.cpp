/*
 * Runs the SOCKS 4/4a and SOCKS 5 CONNECT handshakes over a socket already connected to the proxy,
 * so that afterwards the socket carries the stream to the target host and port. Each step sends
 * one whole request with SendAll and reads a fixed-size reply with ReceiveExact, and each of those
 * calls starts its own time-out from the same limits. Malformed answers become ProxyProtocolError.
 * Refusals keep the proxy's reply code, which ClassifyFailure maps by the SOCKS 4 or SOCKS 5
 * origin.
 */
#include "sftp/proxy_handshake.h"

#include "sftp/sftp_error.h"
#include "sftp/socket.h"

#include <array>
#include <vector>

namespace talvo {

namespace {

// The SOCKS 4 result code for a granted request; any other code is a refusal.
constexpr std::uint8_t kSocks4Granted = 90;
constexpr std::uint8_t kSocks5NoAuthentication = 0x00;
constexpr std::uint8_t kSocks5UserPassword = 0x02;
constexpr std::uint8_t kSocks5NoMethod = 0xFF;

// Network byte order: port 22 becomes 0x00 0x16.
void AppendPort(std::vector<std::uint8_t> &out, std::uint16_t port)
{
    out.push_back(std::uint8_t(port >> 8));
    out.push_back(std::uint8_t(port & 0xFF));
}

void AppendText(std::vector<std::uint8_t> &out, const std::string &text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A SOCKS 5 field of one length byte and its text.
void AppendShortText(std::vector<std::uint8_t> &out, const std::string &text, const char *what)
{
    // The single length byte can express at most 255, and a length of zero would be an empty
    // field.
    if (text.empty() || text.size() > 255)
        throw ESftpError(TSftpFailure::ProxyProtocolError, std::string(what) + " must hold 1 to 255 bytes");
    out.push_back(std::uint8_t(text.size()));
    AppendText(out, text);
}

std::uint8_t ReceiveByte(TSocket &socket, const TWaitLimits &limits)
{
    std::array<std::uint8_t, 1> byte{};
    socket.ReceiveExact(byte, limits);
    return byte[0];
}

void Socks5Authenticate(TSocket &socket, const TProxyCredentials &credentials, const TWaitLimits &limits)
{
    // 0x01 is the version of the user name and password sub-negotiation; this request is sent only
    // after the proxy chose that method.
    std::vector<std::uint8_t> request{0x01};
    AppendShortText(request, credentials.user, "SOCKS 5 user name");
    AppendShortText(request, credentials.password, "SOCKS 5 password");
    socket.SendAll(request, limits);
    std::array<std::uint8_t, 2> reply{};
    socket.ReceiveExact(reply, limits);
    // The reply is the version followed by a status, and only a status of zero means success.
    if (reply[1] != 0)
        throw ESftpError(TSftpFailure::ProxyAuthenticationFailed, "SOCKS 5 proxy refused the user name");
}

void Socks5ChooseMethod(TSocket &socket, const std::optional<TProxyCredentials> &credentials,
                        const TWaitLimits &limits)
{
    // Version, number of methods, then the methods. User and password are offered alongside no
    // authentication only when credentials exist.
    std::vector<std::uint8_t> greeting{0x05, 0x01, kSocks5NoAuthentication};
    if (credentials)
        greeting = {0x05, 0x02, kSocks5NoAuthentication, kSocks5UserPassword};
    socket.SendAll(greeting, limits);
    std::array<std::uint8_t, 2> choice{};
    socket.ReceiveExact(choice, limits);
    if (choice[0] != 0x05)
        throw ESftpError(TSftpFailure::ProxyProtocolError, "no SOCKS 5 answer");
    if (choice[1] == kSocks5NoMethod)
        throw ESftpError(TSftpFailure::ProxyAuthenticationFailed,
                         "SOCKS 5 proxy accepts none of the offered methods");
    // The proxy may pick the password method only if it was offered; a pick of it without
    // credentials falls through to the protocol error.
    if (choice[1] == kSocks5UserPassword && credentials)
        Socks5Authenticate(socket, *credentials, limits);
    else if (choice[1] != kSocks5NoAuthentication)
        throw ESftpError(TSftpFailure::ProxyProtocolError, "SOCKS 5 proxy chose a method not offered");
}

void Socks5AppendDestination(std::vector<std::uint8_t> &request, const std::string &host)
{
    const auto address = NumericAddress(host);
    if (!address) {
        request.push_back(0x03);
        AppendShortText(request, host, "host name");
        return;
    }
    // Address type 0x01 is IPv4 and 0x04 is IPv6; a name is sent with type 0x03 and a length byte.
    request.push_back(address->size() == 4 ? 0x01 : 0x04);
    request.insert(request.end(), address->begin(), address->end());
}

// The bound address that ends the reply is read and dropped.
void Socks5SkipBoundAddress(TSocket &socket, std::uint8_t addressType, const TWaitLimits &limits)
{
    std::size_t length = 0;
    switch (addressType) {
    case 0x01:
        length = 4;
        break;
    case 0x04:
        length = 16;
        break;
    case 0x03:
        // For a name, a length byte precedes the name.
        length = ReceiveByte(socket, limits);
        break;
    default:
        throw ESftpError(TSftpFailure::ProxyProtocolError, "SOCKS 5 reply with an unknown address type");
    }
    // Two more bytes for the bound port that follows the address.
    std::vector<std::uint8_t> rest(length + 2);
    socket.ReceiveExact(rest, limits);
}

} // namespace

void Socks4Handshake(TSocket &socket, const std::string &host, std::uint16_t port,
                     const std::string &userCode, const TWaitLimits &limits)
{
    // Version 4 with command 1 (CONNECT), then the port and the address.
    std::vector<std::uint8_t> request{0x04, 0x01};
    AppendPort(request, port);
    const auto address = NumericAddress(host);
    // An IPv6 literal cannot travel in the four-byte field, so it is sent as a name through SOCKS
    // 4a like a host name.
    const bool numeric = address && address->size() == 4;
    // SOCKS 4a: the address 0.0.0.1 says that the name follows the user id.
    const std::vector<std::uint8_t> sent = numeric ? *address : std::vector<std::uint8_t>{0, 0, 0, 1};
    request.insert(request.end(), sent.begin(), sent.end());
    AppendText(request, userCode);
    // The user id ends with a zero byte, as does the host name that follows it.
    request.push_back(0);
    if (!numeric) {
        AppendText(request, host);
        request.push_back(0);
    }
    socket.SendAll(request, limits);

    // The reply is eight bytes: version 0, result code, then a port and address, which are
    // ignored.
    std::array<std::uint8_t, 8> reply{};
    socket.ReceiveExact(reply, limits);
    if (reply[0] != 0x00)
        throw ESftpError(TSftpFailure::ProxyProtocolError, "no SOCKS 4 answer");
    if (reply[1] != kSocks4Granted)
        throw ESftpError(TErrorOrigin::Socks4Reply, reply[1],
                         "SOCKS 4 proxy answered " + std::to_string(reply[1]));
}

void Socks5Handshake(TSocket &socket, const std::string &host, std::uint16_t port,
                     const std::optional<TProxyCredentials> &credentials, const TWaitLimits &limits)
{
    Socks5ChooseMethod(socket, credentials, limits);

    // Version, command 1 (CONNECT) and a reserved zero, followed by the destination and the port.
    std::vector<std::uint8_t> request{0x05, 0x01, 0x00};
    Socks5AppendDestination(request, host);
    AppendPort(request, port);
    socket.SendAll(request, limits);

    // Version, reply code, reserved byte and the bound address type; the rest of the reply has a
    // length that depends on that type.
    std::array<std::uint8_t, 4> reply{};
    socket.ReceiveExact(reply, limits);
    if (reply[0] != 0x05)
        throw ESftpError(TSftpFailure::ProxyProtocolError, "no SOCKS 5 answer");
    if (reply[1] != 0)
        throw ESftpError(TErrorOrigin::Socks5Reply, reply[1],
                         "SOCKS 5 proxy answered " + std::to_string(reply[1]));
    Socks5SkipBoundAddress(socket, reply[3], limits);
}

} // namespace talvo
