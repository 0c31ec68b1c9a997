/*
 * Checks, row by row, how ESftpError maps an origin and a code to a TSftpFailure and to a message.
 * A session tool scans that message for substrings, and each message must carry exactly the
 * substrings its row lists while the raw detail stays apart in Detail(). The last tests pin down
 * the text of particular failures.
 */
#include "sftp/sftp_error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <gtest/gtest.h>
#include <set>

#include <libssh2.h>
#include <libssh2_sftp.h>

namespace talvo {
namespace {

// The substrings by which the session tool classifies a failure.
const char *const kToolSubstrings[] = {
    "no such file",    " denied",     "failure",    "quota",  "component not connected",
    "connection lost", "end of file", " timed out", " 10054", " 10058",
    " 10060",          " 96258",      " 96260",
};

std::set<std::string> SubstringsOf(std::string_view text)
{
    // Lowercases the whole text, so the match ignores case, and returns the set of substrings
    // found. A substring that occurs twice is counted once.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::set<std::string> found;
    for (const char *substring : kToolSubstrings)
        if (lower.find(substring) != std::string::npos)
            found.insert(substring);
    return found;
}

struct TClassificationRow {
    TErrorOrigin origin;
    long code;
    TSftpFailure failure;
    // The expected set must equal the found set, so a row with an empty set demands that none of
    // the substrings appear.
    std::set<std::string> substrings; // exactly these of the tool's substrings
};

class Classification : public testing::TestWithParam<TClassificationRow> {};

TEST_P(Classification, GivesTheToolItsSubstringsAndNoOthers)
{
    const auto &row = GetParam();
    // The detail holds the words "failure", "denied" and "no such file" on purpose. Since most
    // rows expect none of them, the test fails if what() echoes the detail.
    const ESftpError error(row.origin, row.code, "raw words: failure, denied, no such file");
    EXPECT_EQ(error.Failure(), row.failure);
    EXPECT_EQ(SubstringsOf(error.what()), row.substrings) << error.what();
    EXPECT_EQ(error.Detail(), "raw words: failure, denied, no such file");
}

using O = TErrorOrigin;
using F = TSftpFailure;

INSTANTIATE_TEST_SUITE_P(
    Table, Classification,
    testing::Values(
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_NO_SUCH_FILE, F::NoSuchFile, {"no such file"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_NO_SUCH_PATH, F::NoSuchFile, {"no such file"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_PERMISSION_DENIED, F::PermissionDenied, {" denied"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_WRITE_PROTECT, F::PermissionDenied, {" denied"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_FAILURE, F::Failure, {"failure"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_FILE_ALREADY_EXISTS, F::Failure, {"failure"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_QUOTA_EXCEEDED, F::QuotaExceeded, {"quota"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_NO_SPACE_ON_FILESYSTEM, F::QuotaExceeded, {"quota"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_EOF, F::EndOfFile, {"end of file"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_CONNECTION_LOST, F::ConnectionLost, {"connection lost"}},
        TClassificationRow{O::SftpStatus, LIBSSH2_FX_OP_UNSUPPORTED, F::Unsupported, {}},
        TClassificationRow{O::SftpStatus, 9999, F::UnknownStatus, {}},
        TClassificationRow{O::Socket, 0, F::ConnectionLost, {"connection lost"}},
        TClassificationRow{O::Socket, ECONNRESET, F::ConnectionReset, {" 10054"}},
        TClassificationRow{O::Socket, EPIPE, F::SocketShutDown, {" 10058"}},
        TClassificationRow{O::Socket, ETIMEDOUT, F::TimedOut, {" timed out", " 10060"}},
        TClassificationRow{O::Socket, ECONNREFUSED, F::ConnectionRefused, {}},
        TClassificationRow{O::Socket, ENOTCONN, F::WrongSocketState, {" 96258"}},
        TClassificationRow{O::Socket, EADDRNOTAVAIL, F::InvalidAddress, {" 96260"}},
        TClassificationRow{O::Socket, EMFILE, F::SocketError, {}},
        TClassificationRow{
            O::Libssh2, LIBSSH2_ERROR_SOCKET_DISCONNECT, F::ConnectionLost, {"connection lost"}},
        TClassificationRow{O::Libssh2, LIBSSH2_ERROR_TIMEOUT, F::TimedOut, {" timed out", " 10060"}},
        TClassificationRow{O::Libssh2, LIBSSH2_ERROR_AUTHENTICATION_FAILED, F::AuthenticationFailed, {}},
        TClassificationRow{O::Libssh2, LIBSSH2_ERROR_KEX_FAILURE, F::SshNegotiationFailed, {}},
        TClassificationRow{O::Libssh2, LIBSSH2_ERROR_DECRYPT, F::SshProtocolError, {}},
        // Local problems must never read like remote ones.
        TClassificationRow{O::LocalFile, ENOENT, F::LocalNotFound, {}},
        TClassificationRow{O::LocalFile, EACCES, F::LocalAccessRefused, {}},
        TClassificationRow{O::LocalFile, ENOSPC, F::LocalDiskFull, {}},
        TClassificationRow{O::LocalFile, EIO, F::LocalIoError, {}},
        TClassificationRow{O::Socks5Reply, 1, F::ProxyRefused, {}},
        TClassificationRow{O::Socks5Reply, 5, F::ConnectionRefused, {}},
        TClassificationRow{O::Socks5Reply, 6, F::TimedOut, {" timed out", " 10060"}},
        TClassificationRow{O::Socks4Reply, 91, F::ProxyRefused, {}}));

TEST(FailureText, FailureIsExactlyTheWordFailure)
{
    // The tool tells "already exists" from the whole text being "failure".
    EXPECT_EQ(FailureText(TSftpFailure::Failure), "Failure");
}

TEST(FailureText, NoTextOfTheProxyOrHostKeyFailuresReadsAsARemoteOne)
{
    // The failures listed here are ones the tool must not mistake for a remote file or connection
    // error, so each text must contain none of the tool's substrings.
    for (auto failure : {F::AuthenticationFailed, F::HostKeyChanged, F::KnownHostsUnusable, F::ProxyRefused,
                         F::ProxyAuthenticationFailed, F::ProxyProtocolError, F::Cancelled, F::LocalIsFolder,
                         F::SshNegotiationFailed})
        EXPECT_TRUE(SubstringsOf(FailureText(failure)).empty()) << FailureText(failure);
}

} // namespace
} // namespace talvo
