#pragma once
// Every failure of the SFTP client is one ESftpError whose message is a fixed English
// text chosen from a single table by the failure's origin and code. The session tool
// above classifies failures by substrings of that text ("no such file", " denied",
// "failure", "quota", "component not connected", "connection lost", "end of file",
// " timed out", " 10054", " 10058", " 10060", " 96258", " 96260"), so the raw wording
// of the server or the library never reaches the message: it goes to Detail() only.

#include <stdexcept>
#include <string>
#include <string_view>

namespace talvo {

enum class TSftpFailure {
    NoSuchFile,
    PermissionDenied,
    Failure,
    QuotaExceeded,
    EndOfFile,
    BadMessage,
    Unsupported,
    InvalidHandle,
    UnknownStatus,
    NotConnected,
    ConnectionLost,
    TimedOut,
    ConnectionReset,
    SocketShutDown,
    ConnectionRefused,
    NetworkUnreachable,
    WrongSocketState,
    InvalidAddress,
    SocketError,
    AuthenticationFailed,
    HostKeyChanged,
    KnownHostsUnusable,
    SshNegotiationFailed,
    SshProtocolError,
    ProxyRefused,
    ProxyAuthenticationFailed,
    ProxyProtocolError,
    Cancelled,
    LocalNotFound,
    LocalAccessRefused,
    LocalDiskFull,
    LocalIsFolder,
    LocalIoError,
};

// Where a failure code comes from; each origin has its own numbering.
enum class TErrorOrigin {
    SftpStatus,  // SSH_FX_* status of an SFTP reply
    Socket,      // errno of a socket call
    Libssh2,     // LIBSSH2_ERROR_* other than the SFTP and socket ones
    LocalFile,   // errno of a local file call
    Socks5Reply, // REP field of a SOCKS 5 reply
    Socks4Reply, // CD field of a SOCKS 4 reply
};

// The English text of a failure, as the exception's message carries it.
std::string_view FailureText(TSftpFailure failure);

// The failure that the table gives to a code of an origin; unknown codes get the
// origin's catch-all row.
TSftpFailure ClassifyFailure(TErrorOrigin origin, long code);

class ESftpError : public std::runtime_error {
public:
    // Detail: the library's or server's own words and the path or host involved,
    // for a debug log only. Never holds a secret.
    ESftpError(TSftpFailure failure, std::string detail);
    ESftpError(TErrorOrigin origin, long code, std::string detail);

    TSftpFailure Failure() const { return failure_; }
    const std::string &Detail() const { return detail_; }

private:
    TSftpFailure failure_;
    std::string detail_;
};

} // namespace talvo
