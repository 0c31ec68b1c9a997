/*
 * Gives every failure a fixed message and turns raw error codes into failures. kTexts holds one
 * message per TSftpFailure, which becomes the exception's message. kRows classifies a code by
 * where it came from: an SFTP status, an errno from the socket or a local file, a libssh2 error,
 * or a SOCKS reply. ESftpError's origin-and-code constructor classifies first and then delegates
 * to the failure constructor, so equal failures always show equal text, with the per-call detail
 * held apart. Compile-time checks keep kTexts aligned with the enum, and each origin's run of rows
 * ends in a catch-all.
 */
#include "sftp/sftp_error.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <libssh2.h>
#include <libssh2_sftp.h>

namespace talvo {

namespace {

// One row of kTexts: the fixed text a failure shows as the exception's message.
struct TFailureText {
    TSftpFailure failure;
    std::string_view text;
};

// The socket texts carry the numbers that the session tool recognises.
constexpr std::array kTexts{
    TFailureText{TSftpFailure::NoSuchFile, "No such file"},
    TFailureText{TSftpFailure::PermissionDenied, "Permission denied"},
    TFailureText{TSftpFailure::Failure, "Failure"},
    TFailureText{TSftpFailure::QuotaExceeded, "Quota exceeded"},
    TFailureText{TSftpFailure::EndOfFile, "End of file"},
    TFailureText{TSftpFailure::BadMessage, "Bad message"},
    TFailureText{TSftpFailure::Unsupported, "Operation unsupported by the server"},
    TFailureText{TSftpFailure::InvalidHandle, "Invalid handle"},
    TFailureText{TSftpFailure::UnknownStatus, "Unknown SFTP status"},
    TFailureText{TSftpFailure::NotConnected, "Component not connected"},
    TFailureText{TSftpFailure::ConnectionLost, "Connection lost"},
    TFailureText{TSftpFailure::TimedOut, "Connection timed out (socket error 10060)"},
    TFailureText{TSftpFailure::ConnectionReset, "Connection reset by peer (socket error 10054)"},
    TFailureText{TSftpFailure::SocketShutDown, "Connection shut down (socket error 10058)"},
    TFailureText{TSftpFailure::ConnectionRefused, "Connection refused (socket error 10061)"},
    TFailureText{TSftpFailure::NetworkUnreachable, "Host unreachable (socket error 10065)"},
    TFailureText{TSftpFailure::WrongSocketState, "Wrong socket state (socket error 96258)"},
    TFailureText{TSftpFailure::InvalidAddress, "Invalid address (socket error 96260)"},
    TFailureText{TSftpFailure::SocketError, "Socket error"},
    TFailureText{TSftpFailure::AuthenticationFailed, "Authentication failed"},
    TFailureText{TSftpFailure::HostKeyChanged,
                 "Host key changed: the server's key differs from the recorded one, connection refused"},
    TFailureText{TSftpFailure::KnownHostsUnusable, "Known hosts file unusable"},
    TFailureText{TSftpFailure::SshNegotiationFailed, "SSH negotiation failed"},
    TFailureText{TSftpFailure::SshProtocolError, "SSH protocol error"},
    TFailureText{TSftpFailure::ProxyRefused, "Proxy refused the connection"},
    TFailureText{TSftpFailure::ProxyAuthenticationFailed, "Proxy authentication failed"},
    TFailureText{TSftpFailure::ProxyProtocolError, "Proxy answer not understood"},
    TFailureText{TSftpFailure::Cancelled, "Cancelled by the user"},
    TFailureText{TSftpFailure::LocalNotFound, "Local file or folder missing"},
    TFailureText{TSftpFailure::LocalAccessRefused, "Local file access refused"},
    TFailureText{TSftpFailure::LocalDiskFull, "Local disk full"},
    TFailureText{TSftpFailure::LocalIsFolder, "Local path is a folder"},
    TFailureText{TSftpFailure::LocalIoError, "Local file input/output error"},
};

// Indexed by the failure: the checks below keep the rows in the enum's order.
constexpr bool TextsFollowEnum()
{
    // Compares each row's failure with its position, run at compile time by static_assert, so an
    // enumerator or row added out of order stops the build instead of giving a failure another
    // failure's text.
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (kTexts[i].failure != TSftpFailure(i))
            return false;
    return true;
}
// One row for every enumerator from the first through LocalIoError, so FailureText can index by
// the enum's value.
static_assert(kTexts.size() == std::size_t(TSftpFailure::LocalIoError) + 1);
static_assert(TextsFollowEnum());

// A row with this code matches every code of its origin because ClassifyFailure tests for it
// explicitly; placed last in each origin's rows, it lets the specific codes above it be tried
// first.
constexpr long kAnyCode = 0x7fffffff;

// One row of kRows: a code from one origin and the failure it becomes. Several codes may share a
// failure, as three SFTP statuses all become NoSuchFile, and for Socket the code 0 stands for a
// closed peer rather than an errno. The SOCKS 4 origin has only its catch-all, so any SOCKS 4
// reply code classified here becomes ProxyRefused.
struct TFailureRow {
    TErrorOrigin origin;
    long code;
    TSftpFailure failure;
};

using O = TErrorOrigin;
using F = TSftpFailure;

// First row of the origin with the code wins; kAnyCode ends each origin's rows.
constexpr std::array kRows{
    TFailureRow{O::SftpStatus, LIBSSH2_FX_EOF, F::EndOfFile},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_NO_SUCH_FILE, F::NoSuchFile},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_NO_SUCH_PATH, F::NoSuchFile},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_NOT_A_DIRECTORY, F::NoSuchFile},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_PERMISSION_DENIED, F::PermissionDenied},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_WRITE_PROTECT, F::PermissionDenied},
    // The tool tells "already exists" from the exact text "failure", as a version 3
    // server (which has no such status) answers.
    TFailureRow{O::SftpStatus, LIBSSH2_FX_FAILURE, F::Failure},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_FILE_ALREADY_EXISTS, F::Failure},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_DIR_NOT_EMPTY, F::Failure},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_NO_SPACE_ON_FILESYSTEM, F::QuotaExceeded},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_QUOTA_EXCEEDED, F::QuotaExceeded},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_BAD_MESSAGE, F::BadMessage},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_NO_CONNECTION, F::ConnectionLost},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_CONNECTION_LOST, F::ConnectionLost},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_OP_UNSUPPORTED, F::Unsupported},
    TFailureRow{O::SftpStatus, LIBSSH2_FX_INVALID_HANDLE, F::InvalidHandle},
    TFailureRow{O::SftpStatus, kAnyCode, F::UnknownStatus},

    TFailureRow{O::Socket, 0, F::ConnectionLost}, // the peer closed the connection
    TFailureRow{O::Socket, ECONNRESET, F::ConnectionReset},
    TFailureRow{O::Socket, ECONNABORTED, F::ConnectionLost},
    TFailureRow{O::Socket, EPIPE, F::SocketShutDown},
    TFailureRow{O::Socket, ESHUTDOWN, F::SocketShutDown},
    TFailureRow{O::Socket, ETIMEDOUT, F::TimedOut},
    TFailureRow{O::Socket, ECONNREFUSED, F::ConnectionRefused},
    TFailureRow{O::Socket, ENETUNREACH, F::NetworkUnreachable},
    TFailureRow{O::Socket, EHOSTUNREACH, F::NetworkUnreachable},
    TFailureRow{O::Socket, ENETDOWN, F::NetworkUnreachable},
    TFailureRow{O::Socket, EHOSTDOWN, F::NetworkUnreachable},
    TFailureRow{O::Socket, ENOTCONN, F::WrongSocketState},
    TFailureRow{O::Socket, EISCONN, F::WrongSocketState},
    TFailureRow{O::Socket, EALREADY, F::WrongSocketState},
    TFailureRow{O::Socket, EADDRNOTAVAIL, F::InvalidAddress},
    TFailureRow{O::Socket, EAFNOSUPPORT, F::InvalidAddress},
    TFailureRow{O::Socket, kAnyCode, F::SocketError},

    TFailureRow{O::Libssh2, LIBSSH2_ERROR_SOCKET_DISCONNECT, F::ConnectionLost},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_SOCKET_SEND, F::ConnectionLost},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_SOCKET_RECV, F::ConnectionLost},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_CHANNEL_CLOSED, F::ConnectionLost},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_CHANNEL_EOF_SENT, F::ConnectionLost},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_TIMEOUT, F::TimedOut},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_SOCKET_TIMEOUT, F::TimedOut},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_AUTHENTICATION_FAILED, F::AuthenticationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_PASSWORD_EXPIRED, F::AuthenticationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_BANNER_RECV, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_BANNER_SEND, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_KEX_FAILURE, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_KEY_EXCHANGE_FAILURE, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_HOSTKEY_INIT, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_HOSTKEY_SIGN, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_METHOD_NONE, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_METHOD_NOT_SUPPORTED, F::SshNegotiationFailed},
    TFailureRow{O::Libssh2, LIBSSH2_ERROR_KNOWN_HOSTS, F::KnownHostsUnusable},
    TFailureRow{O::Libssh2, kAnyCode, F::SshProtocolError},

    TFailureRow{O::LocalFile, ENOENT, F::LocalNotFound},
    TFailureRow{O::LocalFile, ENOTDIR, F::LocalNotFound},
    TFailureRow{O::LocalFile, EACCES, F::LocalAccessRefused},
    TFailureRow{O::LocalFile, EPERM, F::LocalAccessRefused},
    TFailureRow{O::LocalFile, EROFS, F::LocalAccessRefused},
    TFailureRow{O::LocalFile, ENOSPC, F::LocalDiskFull},
    TFailureRow{O::LocalFile, EDQUOT, F::LocalDiskFull},
    TFailureRow{O::LocalFile, EFBIG, F::LocalDiskFull},
    TFailureRow{O::LocalFile, EISDIR, F::LocalIsFolder},
    TFailureRow{O::LocalFile, kAnyCode, F::LocalIoError},

    TFailureRow{O::Socks5Reply, 3, F::NetworkUnreachable},
    TFailureRow{O::Socks5Reply, 4, F::NetworkUnreachable},
    TFailureRow{O::Socks5Reply, 5, F::ConnectionRefused},
    TFailureRow{O::Socks5Reply, 6, F::TimedOut},
    TFailureRow{O::Socks5Reply, 7, F::ProxyProtocolError},
    TFailureRow{O::Socks5Reply, 8, F::ProxyProtocolError},
    TFailureRow{O::Socks5Reply, kAnyCode, F::ProxyRefused},

    TFailureRow{O::Socks4Reply, kAnyCode, F::ProxyRefused},
};

} // namespace

// at() throws std::out_of_range for a value outside the table instead of reading past it; within
// range the index equals the enum value by the checks above.
std::string_view FailureText(TSftpFailure failure)
{
    return kTexts.at(std::size_t(failure)).text;
}

// A linear scan in table order that returns the first row with the same origin and either the same
// code or the catch-all. For Socket with ECONNRESET, the SftpStatus rows are skipped, the Socket
// row for 0 does not match, and the next row gives ConnectionReset. For Socket with EINVAL, which
// has no row, the scan reaches the Socket catch-all and gives SocketError. The dereference below
// needs a catch-all row for every origin passed in.
TSftpFailure ClassifyFailure(TErrorOrigin origin, long code)
{
    const auto row = std::find_if(kRows.begin(), kRows.end(), [&](const TFailureRow &r) {
        // The origin must match first, so one number means different things per origin: ENOENT
        // under LocalFile is LocalNotFound, but under Socket it falls to SocketError.
        return r.origin == origin && (r.code == code || r.code == kAnyCode);
    });
    return row->failure; // every origin ends with a catch-all row
}

// The message is the fixed text alone and the detail, such as the path and call, is kept apart, so
// text the session tool recognises, like the exact "Failure", stays unchanged.
ESftpError::ESftpError(TSftpFailure failure, std::string detail)
    : std::runtime_error(std::string(FailureText(failure))), failure_(failure), detail_(std::move(detail))
{
}

// For example, SftpStatus with LIBSSH2_FX_FILE_ALREADY_EXISTS classifies as Failure, so the
// message reads "Failure", the same as for a server that answers with the plain failure status.
ESftpError::ESftpError(TErrorOrigin origin, long code, std::string detail)
    : ESftpError(ClassifyFailure(origin, code), std::move(detail))
{
}

} // namespace talvo
