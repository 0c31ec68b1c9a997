/*
 * Drives one SFTP session. Open builds the socket, either directly or through an HTTP CONNECT or
 * SOCKS proxy, and wraps it in an SSH transport set up from the public properties. It then runs
 * the handshake, checks the host key, authenticates by password and only then stores a shared
 * TSftpConnection in connection_. Every remote operation fetches that connection through
 * Connection, which drops a broken one and throws NotConnected, and runs one libssh2 SFTP call
 * through TSftpConnection::Run, which turns a negative result into ESftpError. Each operation
 * holds its own shared copy, so a Close during the call cannot free the connection underneath it.
 */
#include "sftp/sftp_client.h"

#include "sftp/known_hosts.h"
#include "sftp/proxy_handshake.h"
#include "sftp/sftp_error.h"
#include "sftp/socket.h"

#include <array>

namespace talvo {

namespace {

// Speed limits are given in KiB per second but the transport takes bytes: a limit of 64 becomes
// 65536, and 0 stays 0.
constexpr std::uint64_t kBytesPerKiB = 1024;
// Long enough for any path or "ls -l" line the server sends; a longer one fails the call.
constexpr std::size_t kNameBufferSize = 4096;

// Empty when authentication is not wanted, so the handshake offers no credentials; otherwise the
// user and password are copied as given, empty or not.
std::optional<TProxyCredentials> CredentialsIf(bool wanted, const std::string &user,
                                               const std::string &password)
{
    if (!wanted)
        return std::nullopt;
    return TProxyCredentials{user, password};
}

} // namespace

// Through a proxy the socket first reaches the proxy's own address, and the handshake then names
// Address and Port as the target, so the returned socket is a stream to the server either way; the
// same limits govern both steps.
TSocket TSFTPClientComponent::ConnectSocket() const
{
    const TWaitLimits limits{std::chrono::milliseconds(SocketTimeout), StopSignal};
    if (UseWebTunneling) {
        TSocket socket = TSocket::Connect(WebTunnelAddress, WebTunnelPort, limits);
        HttpConnectHandshake(socket, Address, Port,
                             CredentialsIf(WebTunnelAuthentication == wtaRequiresAuthentication,
                                           WebTunnelUserId, WebTunnelPassword),
                             limits);
        return socket;
    }
    if (UseSocks) {
        TSocket socket = TSocket::Connect(SocksServer, SocksPort, limits);
        // SOCKS 4 carries only a user code, so SocksPassword reaches SOCKS 5 alone; without
        // authentication SOCKS 4 gets an empty user code.
        const bool authenticate = SocksAuthentication == saUsercode;
        if (SocksVersion == elSocks4)
            Socks4Handshake(socket, Address, Port, authenticate ? SocksUserCode : std::string(), limits);
        else
            Socks5Handshake(socket, Address, Port, CredentialsIf(authenticate, SocksUserCode, SocksPassword),
                            limits);
        return socket;
    }
    return TSocket::Connect(Address, Port, limits);
}

// connection_ is assigned only at the very end, so a throw from any step (connect, handshake, host
// key, password, SFTP start) leaves the client closed, and unwinding destroys the half-built
// transport.
void TSFTPClientComponent::Open()
{
    Close();
    // Checked before any network work, so a missing file costs no connection.
    if (KnownHostsFile.empty())
        throw ESftpError(TSftpFailure::KnownHostsUnusable, "no known hosts file given");

    TTransportOptions options;
    options.idleTimeout = std::chrono::milliseconds(SocketTimeout);
    options.stop = StopSignal;
    options.incomingBytesPerSecond = IncomingSpeedLimit * kBytesPerKiB;
    options.outgoingBytesPerSecond = OutgoingSpeedLimit * kBytesPerKiB;
    options.offerZlib = OfferZlibCompression;
    options.onReceived = OnReceived;
    auto transport = std::make_unique<TSshTransport>(ConnectSocket(), options);
    transport->Handshake();
    // The host key is checked before the password is sent, so a server that fails the check never
    // receives the password.
    VerifyHostKey(transport->Raw(), KnownHostsFile, Address, Port);
    try {
        transport->AuthenticateWithPassword(Username, Password);
    } catch (const ESftpError &error) {
        // Only a refused login fires OnAuthenticationFailed; a lost connection or time-out during
        // authentication is rethrown without it.
        if (error.Failure() == TSftpFailure::AuthenticationFailed && OnAuthenticationFailed)
            OnAuthenticationFailed();
        throw;
    }
    if (OnAuthenticationSuccess)
        OnAuthenticationSuccess();
    connection_ = std::make_shared<TSftpConnection>(std::move(transport));
}

void TSFTPClientComponent::Close() noexcept
{
    connection_.reset();
}

bool TSFTPClientComponent::Active() const
{
    return connection_ && !connection_->Transport().IsBroken();
}

// A broken connection is released here, so Active stays false afterwards; the connection itself
// goes once the last handle holding it lets go.
std::shared_ptr<TSftpConnection> TSFTPClientComponent::Connection()
{
    if (!Active()) {
        Close();
        throw ESftpError(TSftpFailure::NotConnected, "no open connection");
    }
    return connection_;
}

// Asks the server to resolve the path with a REALPATH request; Run returns the number of bytes
// written into target, and that count gives the string's length.
std::string TSFTPClientComponent::RequestAbsolutePath(const std::string &path)
{
    const auto connection = Connection();
    std::array<char, kNameBufferSize> target{};
    const auto length = connection->Run(
        [&] {
            return libssh2_sftp_symlink_ex(connection->Raw(), path.c_str(), unsigned(path.size()),
                                           target.data(), unsigned(target.size()), LIBSSH2_SFTP_REALPATH);
        },
        "absolute path of " + path);
    return std::string(target.data(), std::size_t(length));
}

TSftpHandle TSFTPClientComponent::OpenDirectory(const std::string &path)
{
    return TSftpHandle(Connection(), path, TSftpHandle::TKind::Directory);
}

std::vector<TElSftpFileInfo> TSFTPClientComponent::ListDirectory(const std::string &path)
{
    return ReadDirectory(OpenDirectory(path));
}

// Asks for one entry per call until a zero length marks the end; each name uses the returned
// length, while the long name is taken up to its first NUL.
std::vector<TElSftpFileInfo> TSFTPClientComponent::ReadDirectory(const TSftpHandle &folder)
{
    std::vector<TElSftpFileInfo> entries;
    std::array<char, kNameBufferSize> name{};
    std::array<char, kNameBufferSize> longName{};
    for (;;) {
        LIBSSH2_SFTP_ATTRIBUTES attributes{};
        const auto length = folder.Connection().Run(
            [&] {
                return libssh2_sftp_readdir_ex(folder.Raw(), name.data(), name.size(), longName.data(),
                                               longName.size(), &attributes);
            },
            "listing " + folder.Path());
        if (length == 0)
            return entries;
        entries.push_back({std::string(name.data(), std::size_t(length)), std::string(longName.data()),
                           FromLibraryAttributes(attributes)});
    }
}

TElSftpFileAttributes TSFTPClientComponent::RequestAttributes(const std::string &path)
{
    const auto connection = Connection();
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    connection->Run(
        [&] {
            return libssh2_sftp_stat_ex(connection->Raw(), path.c_str(), unsigned(path.size()),
                                        LIBSSH2_SFTP_STAT, &attributes);
        },
        "attributes of " + path);
    return FromLibraryAttributes(attributes);
}

// Only NoSuchFile means absent, which the failure table also gives for a missing path component or
// a non-folder in the path; a refused permission or lost connection is rethrown.
bool TSFTPClientComponent::Exists(const std::string &path)
{
    try {
        RequestAttributes(path);
        return true;
    } catch (const ESftpError &error) {
        if (error.Failure() == TSftpFailure::NoSuchFile)
            return false;
        throw;
    }
}

void TSFTPClientComponent::RemoveFile(const std::string &path)
{
    const auto connection = Connection();
    connection->Run(
        [&] { return libssh2_sftp_unlink_ex(connection->Raw(), path.c_str(), unsigned(path.size())); },
        "removing " + path);
}

void TSFTPClientComponent::RemoveDirectory(const std::string &path)
{
    const auto connection = Connection();
    connection->Run(
        [&] { return libssh2_sftp_rmdir_ex(connection->Raw(), path.c_str(), unsigned(path.size())); },
        "removing the folder " + path);
}

void TSFTPClientComponent::RenameFile(const std::string &oldPath, const std::string &newPath)
{
    const auto connection = Connection();
    connection->Run(
        [&] {
            // Asks the server for an atomic, native rename.
            return libssh2_sftp_rename_ex(connection->Raw(), oldPath.c_str(), unsigned(oldPath.size()),
                                          newPath.c_str(), unsigned(newPath.size()),
                                          LIBSSH2_SFTP_RENAME_ATOMIC | LIBSSH2_SFTP_RENAME_NATIVE);
        },
        "renaming " + oldPath + " to " + newPath);
}

void TSFTPClientComponent::MakeDirectory(const std::string &path)
{
    const auto connection = Connection();
    connection->Run(
        [&] {
            return libssh2_sftp_mkdir_ex(connection->Raw(), path.c_str(), unsigned(path.size()),
                                         LIBSSH2_SFTP_DEFAULT_MODE);
        },
        "making the folder " + path);
}

// Without a handler nothing is reported and a transfer cannot be cancelled this way; the handler
// ends the transfer by setting cancel.
void TSFTPClientComponent::ReportProgress(std::uint64_t total, std::uint64_t current)
{
    if (!OnProgress)
        return;
    bool cancel = false;
    OnProgress(total, current, cancel);
    if (cancel) {
        // Requests are still in flight: the connection cannot be reused.
        connection_->Transport().Disconnect();
        // Dropping the client's reference makes later operations throw NotConnected until Open is
        // called again.
        Close();
        throw ESftpError(TSftpFailure::Cancelled, "transfer cancelled by the progress handler");
    }
}

} // namespace talvo
