// Connecting: authentication, host keys, and every proxy kind, against the real peers.

#include "dead_port.h"
#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"
#include "tcp_relay.h"
#include "test_servers.h"

#include <arpa/inet.h>
#include <functional>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing_support::TDeadPort;

using testing_support::ReadWholeFile;
using testing_support::TServerTest;
using testing_support::WriteWholeFile;

// Runs Open expecting an ESftpError and checks that a failed Open leaves the client inactive. If
// Open succeeds, it records a non-fatal test failure and returns UnknownStatus.
TSftpFailure FailureOfOpen(TSFTPClientComponent &client)
{
    try {
        client.Open();
    } catch (const ESftpError &error) {
        EXPECT_FALSE(client.Active());
        return error.Failure();
    }
    ADD_FAILURE() << "Open succeeded";
    return TSftpFailure::UnknownStatus;
}

// The ed25519 public key of OpenSSH's known_hosts format, made of 32 given bytes.
std::string Ed25519KeyText(unsigned char fill)
{
    // The 19-byte prefix and 32 fill bytes give a 51-byte blob. The buffer holds 4 * ((51 + 2) /
    // 3) + 1 = 69 chars, the last one for the terminating NUL that EVP_EncodeBlock writes.
    std::string blob = std::string("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19) + std::string(32, char(fill));
    std::string text(4 * ((blob.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()),
                        reinterpret_cast<const unsigned char *>(blob.data()), int(blob.size()));
    // EVP_EncodeBlock returns the encoded length without the NUL, 68 here, so the resize drops the
    // terminator.
    text.resize(std::size_t(length));
    return "ssh-ed25519 " + text;
}

using ConnectTest = TServerTest;

TEST_F(ConnectTest, GoodPasswordOpensAndReportsSuccess)
{
    TSFTPClientComponent client;
    Configure(client);
    int successes = 0;
    // Counting the calls checks that the success event fires exactly once per Open, not merely
    // that it fires.
    client.OnAuthenticationSuccess = [&] { ++successes; };
    client.Open();
    EXPECT_TRUE(client.Active());
    EXPECT_EQ(successes, 1);
    // The server's current directory resolves to "/", which proves the SFTP channel works after
    // login.
    EXPECT_EQ(client.RequestAbsolutePath("."), "/");
    client.Close();
    EXPECT_FALSE(client.Active());
}

TEST_F(ConnectTest, WrongPasswordFailsAuthenticationAndFiresTheEvent)
{
    TSFTPClientComponent client;
    Configure(client);
    client.Password = "not the password";
    int failures = 0;
    client.OnAuthenticationFailed = [&] { ++failures; };
    EXPECT_EQ(FailureOfOpen(client), TSftpFailure::AuthenticationFailed);
    EXPECT_EQ(failures, 1);
}

TEST_F(ConnectTest, RefusedPortAndUnknownHostHaveTheirOwnFailures)
{
    const TDeadPort dead;
    TSFTPClientComponent client;
    Configure(client);
    client.Port = dead.Port();
    // The port from TDeadPort has nothing listening, so the connection is refused rather than
    // timing out.
    EXPECT_EQ(FailureOfOpen(client), TSftpFailure::ConnectionRefused);

    // The client is configured anew before the second half changes only the address.
    Configure(client);
    client.Address = "unknown..host"; // refused by the resolver itself: no query leaves the machine
    EXPECT_EQ(FailureOfOpen(client), TSftpFailure::InvalidAddress);
}

TEST_F(ConnectTest, AnOperationBeforeOpenIsNotConnected)
{
    TSFTPClientComponent client;
    Configure(client);
    try {
        client.ListDirectory("/");
        FAIL() << "listing succeeded";
    } catch (const ESftpError &error) {
        // The exact text matters: "component not connected" is one of the substrings the session
        // tool classifies by.
        EXPECT_STREQ(error.what(), "Component not connected");
    }
}

TEST_F(ConnectTest, AStopRequestedBeforeOpenCancelsIt)
{
    TStopSignal stop;
    // The request comes before the client exists. The signal stays requested, so Open's first wait
    // sees it and the failure is Cancelled, not a connection error.
    stop.Request();
    TSFTPClientComponent client;
    Configure(client);
    client.StopSignal = &stop;
    EXPECT_EQ(FailureOfOpen(client), TSftpFailure::Cancelled);
}

TEST_F(ConnectTest, FirstKeyIsRecordedInOpenSshFormatAndTrustedAfterwards)
{
    TSFTPClientComponent client;
    Configure(client);
    client.Open();
    client.Close();
    const std::string serverKey = ReadWholeFile(servers_->hostPublicKey);
    // The server's public key file ends in a comment after the last space. The known_hosts record
    // holds only the key type and the base64 key.
    const std::string keyText = serverKey.substr(0, serverKey.rfind(' ')); // drops the comment
    const std::string recorded = ReadWholeFile(client.KnownHostsFile);
    EXPECT_EQ(recorded, "[127.0.0.1]:" + std::to_string(servers_->sftpPort) + " " + keyText + "\n");

    client.Open();
    EXPECT_TRUE(client.Active());
    // A second Open trusts the recorded key and leaves the file unchanged byte for byte, with no
    // duplicate line.
    EXPECT_EQ(ReadWholeFile(client.KnownHostsFile), recorded);
}

TEST_F(ConnectTest, ChangedHostKeyIsRefusedAndTheRecordKept)
{
    TSFTPClientComponent client;
    Configure(client);
    // The fake key, 32 bytes of 0x42, is filed under the server's own host and port, so the real
    // server key cannot match it.
    const std::string record =
        "[127.0.0.1]:" + std::to_string(servers_->sftpPort) + " " + Ed25519KeyText(0x42) + "\n";
    WriteWholeFile(client.KnownHostsFile, record);
    int authentications = 0;
    client.OnAuthenticationSuccess = [&] { ++authentications; };
    EXPECT_EQ(FailureOfOpen(client), TSftpFailure::HostKeyChanged);
    // No authentication success is allowed: the host-key check has to fail before any password is
    // sent.
    EXPECT_EQ(authentications, 0) << "the password must not be sent to an unverified server";
    EXPECT_EQ(ReadWholeFile(client.KnownHostsFile), record);
}

TEST_F(ConnectTest, UnreadableKnownHostsFileRefusesRatherThanTrustingAnew)
{
    TSFTPClientComponent client;
    Configure(client);
    // The first content is a well-formed line for another port with an unknown key type; the
    // second cannot be parsed at all. Either must refuse the connection, not record the server's
    // key as new.
    for (const char *content : {"[127.0.0.1]:1 ssh-unknown AAAA\n", "garbage\n"}) {
        WriteWholeFile(client.KnownHostsFile, content);
        EXPECT_EQ(FailureOfOpen(client), TSftpFailure::KnownHostsUnusable) << content;
        // The unusable file is left exactly as it was, not replaced.
        EXPECT_EQ(ReadWholeFile(client.KnownHostsFile), content);
    }
}

struct TProxyCase {
    const char *name;
    // Adjusts an already configured client to go through one proxy kind. The name becomes the
    // test's parameter name.
    std::function<void(TSFTPClientComponent &, const testing_support::TTestServers &)> route;
};

class ProxyTest : public TServerTest, public testing::WithParamInterface<TProxyCase> {};

TEST_P(ProxyTest, ListsTheRootThroughTheProxy)
{
    TSFTPClientComponent client;
    Configure(client);
    GetParam().route(client, *servers_);
    client.Open();
    const auto entries = client.ListDirectory("/");
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const TElSftpFileInfo &entry) {
        // Success means the listing went through the proxy and contains the directory
        // "votrecompte" at the root.
        return entry.Name == "votrecompte" && entry.Attributes.Directory;
    }));
}

void Socks(TSFTPClientComponent &client, TSocksVersion version, std::uint16_t port)
{
    client.UseSocks = true;
    client.SocksVersion = version;
    client.SocksServer = "127.0.0.1";
    client.SocksPort = port;
}

void WebTunnel(TSFTPClientComponent &client, std::uint16_t port)
{
    client.UseWebTunneling = true;
    client.WebTunnelAddress = "127.0.0.1";
    client.WebTunnelPort = port;
}

// Six routes: SOCKS 4, SOCKS 5, SOCKS 5 with a host name, SOCKS 5 with credentials, HTTP CONNECT,
// and HTTP CONNECT with basic authentication. The last lambda turns each case's name into the
// gtest parameter name, so the names must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProxyTest,
    testing::Values(
        TProxyCase{"Socks4", [](auto &client, const auto &s) { Socks(client, elSocks4, s.socksPort); }},
        TProxyCase{"Socks5", [](auto &client, const auto &s) { Socks(client, elSocks5, s.socksPort); }},
        TProxyCase{"Socks5ByName",
                   [](auto &client, const auto &s) {
                       Socks(client, elSocks5, s.socksPort);
                       // The target is given as a name instead of the numeric address.
                       client.Address = "localhost";
                   }},
        TProxyCase{"Socks5WithPassword",
                   [](auto &client, const auto &s) {
                       // This proxy port demands a user name and password, so the credentials of
                       // the test account are set along with the usercode method.
                       Socks(client, elSocks5, s.socksAuthPort);
                       client.SocksAuthentication = saUsercode;
                       client.SocksUserCode = s.user;
                       client.SocksPassword = s.password;
                   }},
        TProxyCase{"HttpConnect", [](auto &client, const auto &s) { WebTunnel(client, s.httpProxyPort); }},
        TProxyCase{"HttpConnectWithBasicAuthentication",
                   [](auto &client, const auto &s) {
                       WebTunnel(client, s.httpProxyAuthPort);
                       client.WebTunnelAuthentication = wtaRequiresAuthentication;
                       client.WebTunnelUserId = s.user;
                       client.WebTunnelPassword = s.password;
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

// dante answers a SOCKS 4a request by connecting to 0.0.0.1, so the 4a form is
// checked against this server of our own: it reads the request byte for byte,
// resolves the name (from /etc/hosts: loopback only) and relays to it.
std::optional<std::uint16_t> ServeSocks4a(int client, std::string &requestedHost)
{
    // Returns true only when exactly size bytes arrive. MSG_WAITALL gathers short reads, so a
    // shorter count means the peer closed or failed.
    auto receive = [client](void *into, std::size_t size) {
        return ::recv(client, into, size, MSG_WAITALL) == ssize_t(size);
    };
    auto receiveText = [&](std::string &text) {
        // Reads one NUL-terminated field byte by byte, appending to text. At 256 bytes with no NUL
        // yet, or on a short read, it gives up.
        for (char c = 0; text.size() < 256;) {
            if (!receive(&c, 1))
                return false;
            if (c == 0)
                return true;
            text.push_back(c);
        }
        return false;
    };
    unsigned char head[8];
    std::string user;
    // The eight-byte head must be version 4 and command 1. Its address must be 0.0.0.x with x
    // non-zero, the 4a form, which tells the server that a user field and then a host name follow.
    if (!receive(head, sizeof head) || head[0] != 4 || head[1] != 1 || head[4] != 0 || head[5] != 0 ||
        head[6] != 0 || head[7] == 0 || !receiveText(user) || !receiveText(requestedHost))
        return std::nullopt;
    addrinfo hints{};
    // Only IPv4 is asked for, and only the first answer is looked at below.
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    if (::getaddrinfo(requestedHost.c_str(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    const bool loopback =
        ntohl(reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr) == INADDR_LOOPBACK;
    ::freeaddrinfo(found);
    const unsigned char granted[8] = {0, 90, 0, 0, 0, 0, 0, 0};
    // The reply's second byte, 90, is SOCKS 4's "granted". It is sent only when the name resolved
    // to the loopback address; any other name is dropped, so the relay never reaches off the
    // machine.
    if (!loopback || ::send(client, granted, sizeof granted, MSG_NOSIGNAL) != sizeof granted)
        return std::nullopt;
    // The port the client asked for, from head bytes 2 and 3 in network order: 0x1F and 0x90 give
    // 8080.
    return std::uint16_t(head[2] << 8 | head[3]);
}

TEST_F(ConnectTest, Socks4SendsAHostNameInTheFourAForm)
{
    std::string requestedHost;
    testing_support::TTcpRelay proxy([&](int client) { return ServeSocks4a(client, requestedHost); });
    TSFTPClientComponent client;
    Configure(client);
    Socks(client, elSocks4, proxy.Port());
    client.Address = "localhost";
    client.Open();
    // The proxy received the name itself, so the client resolved nothing locally and used the 4a
    // form.
    EXPECT_EQ(requestedHost, "localhost");
    EXPECT_EQ(client.RequestAbsolutePath("."), "/");
}

struct TProxyRefusalCase {
    const char *name;
    std::function<void(TSFTPClientComponent &, const testing_support::TTestServers &)> route;
    // The failure Open must end in when routed this way.
    TSftpFailure failure;
};

class ProxyRefusalTest : public TServerTest, public testing::WithParamInterface<TProxyRefusalCase> {};

TEST_P(ProxyRefusalTest, EndsInTheProxyFailure)
{
    TSFTPClientComponent client;
    Configure(client);
    GetParam().route(client, *servers_);
    EXPECT_EQ(FailureOfOpen(client), GetParam().failure);
}

// Seven cases. Wrong or missing credentials at either kind of authenticating proxy must end in
// ProxyAuthenticationFailed. A target port the proxy does not allow must end in ProxyRefused, kept
// apart from a refusal by the target itself.
INSTANTIATE_TEST_SUITE_P(Kinds, ProxyRefusalTest,
                         testing::Values(TProxyRefusalCase{"Socks5WrongPassword",
                                                           [](auto &client, const auto &s) {
                                                               Socks(client, elSocks5, s.socksAuthPort);
                                                               client.SocksAuthentication = saUsercode;
                                                               client.SocksUserCode = s.user;
                                                               client.SocksPassword = "wrong";
                                                           },
                                                           TSftpFailure::ProxyAuthenticationFailed},
                                         TProxyRefusalCase{"Socks5WithoutCredentialsWhereNeeded",
                                                           [](auto &client, const auto &s) {
                                                               // The port needs credentials but the client offers
                                                               // none, which must still read as a proxy
                                                               // authentication failure.
                                                               Socks(client, elSocks5, s.socksAuthPort);
                                                           },
                                                           TSftpFailure::ProxyAuthenticationFailed},
                                         TProxyRefusalCase{"HttpConnectWrongPassword",
                                                           [](auto &client, const auto &s) {
                                                               WebTunnel(client, s.httpProxyAuthPort);
                                                               client.WebTunnelAuthentication =
                                                                   wtaRequiresAuthentication;
                                                               client.WebTunnelUserId = s.user;
                                                               client.WebTunnelPassword = "wrong";
                                                           },
                                                           TSftpFailure::ProxyAuthenticationFailed},
                                         TProxyRefusalCase{"HttpConnectWithoutCredentialsWhereNeeded",
                                                           [](auto &client, const auto &s) {
                                                               WebTunnel(client, s.httpProxyAuthPort);
                                                           },
                                                           TSftpFailure::ProxyAuthenticationFailed},
                                         TProxyRefusalCase{"HttpConnectToAPortItDoesNotAllow",
                                                           [](auto &client, const auto &s) {
                                                               WebTunnel(client, s.httpProxyPort);
                                                               // The target is the SOCKS proxy's port, reached
                                                               // through the HTTP proxy, which by the case's name
                                                               // does not allow it.
                                                               client.Port = s.socksPort;
                                                           },
                                                           TSftpFailure::ProxyRefused},
                                         TProxyRefusalCase{"Socks5ToAPortItDoesNotAllow",
                                                           [](auto &client, const auto &s) {
                                                               Socks(client, elSocks5, s.socksPort);
                                                               client.Port = s.httpProxyPort;
                                                           },
                                                           TSftpFailure::ProxyRefused},
                                         TProxyRefusalCase{"Socks4ToAPortItDoesNotAllow",
                                                           [](auto &client, const auto &s) {
                                                               Socks(client, elSocks4, s.socksPort);
                                                               client.Port = s.httpProxyPort;
                                                           },
                                                           TSftpFailure::ProxyRefused}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace talvo
