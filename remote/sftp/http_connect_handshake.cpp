/*
 * Opens a tunnel through an HTTP proxy by sending a CONNECT request for host:port, with Basic
 * credentials when they are given. It then reads the proxy's header block and maps the status code
 * to success or to an ESftpError. The headers are read one byte at a time, up to a fixed limit, so
 * that no byte after them is taken from the socket.
 */
#include "sftp/proxy_handshake.h"

#include "sftp/sftp_error.h"
#include "sftp/socket.h"

#include <array>
#include <charconv>
#include <openssl/evp.h>
#include <vector>

namespace talvo {

namespace {

// The proxy's answer must fit here; a longer one is refused rather than read on.
constexpr std::size_t kMaxAnswerBytes = 16 * 1024;

std::string Base64(const std::string &text)
{
    // EVP_EncodeBlock writes four bytes for every three, rounded up, plus a terminating NUL. For
    // example, 5 bytes need 4*((5+2)/3)+1 = 9; the length it returns leaves out the NUL.
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
    return std::string(reinterpret_cast<const char *>(out.data()), std::size_t(length));
}

std::string Authority(const std::string &host, std::uint16_t port)
{
    // A colon marks an IPv6 literal, which must be bracketed: host ::1 on port 22 gives
    // "[::1]:22".
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Reads up to the blank line that ends the headers, byte by byte: the SSH server's
// banner may follow at once and belongs to the SSH layer.
std::string ReceiveHeaders(TSocket &socket, const TWaitLimits &limits)
{
    std::string answer;
    while (!answer.ends_with("\r\n\r\n")) {
        // The check comes before each read, so at most kMaxAnswerBytes bytes are taken before the
        // answer is refused.
        if (answer.size() == kMaxAnswerBytes)
            throw ESftpError(TSftpFailure::ProxyProtocolError, "HTTP proxy answer too long");
        std::array<std::uint8_t, 1> byte{};
        socket.ReceiveExact(byte, limits);
        answer.push_back(char(byte[0]));
    }
    return answer;
}

int StatusCode(const std::string &statusLine)
{
    int code = 0;
    const auto space = statusLine.find(' ');
    // Only an "HTTP/1." status line that has a space is parsed. Anything else gives 0, which the
    // caller reports as a protocol error.
    if (!statusLine.starts_with("HTTP/1.") || space == std::string::npos)
        return 0;
    const char *first = statusLine.data() + space + 1;
    // from_chars stops at the first non-digit, so "HTTP/1.1 200 Connection established" gives 200.
    const auto parsed = std::from_chars(first, statusLine.data() + statusLine.size(), code);
    return parsed.ec == std::errc() ? code : 0;
}

} // namespace

void HttpConnectHandshake(TSocket &socket, const std::string &host, std::uint16_t port,
                          const std::optional<TProxyCredentials> &credentials, const TWaitLimits &limits)
{
    const std::string authority = Authority(host, port);
    std::string request = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (credentials)
        request +=
            "Proxy-Authorization: Basic " + Base64(credentials->user + ":" + credentials->password) + "\r\n";
    request += "\r\n";
    socket.SendAll(std::span(reinterpret_cast<const std::uint8_t *>(request.data()), request.size()), limits);

    const std::string answer = ReceiveHeaders(socket, limits);
    const std::string statusLine = answer.substr(0, answer.find("\r\n"));
    const int status = StatusCode(statusLine);
    if (status == 0)
        throw ESftpError(TSftpFailure::ProxyProtocolError, "HTTP proxy answered: " + statusLine);
    if (status == 407 || status == 401) // some proxies answer a wrong password with 401
        throw ESftpError(TSftpFailure::ProxyAuthenticationFailed, "HTTP proxy answered: " + statusLine);
    // Any 2xx status means the tunnel is open, and from here on the socket carries the SSH stream.
    if (status < 200 || status > 299)
        throw ESftpError(TSftpFailure::ProxyRefused, "HTTP proxy answered: " + statusLine);
}

} // namespace talvo
