#pragma once
// The SSH transport: libssh2's connection state (its LIBSSH2_SESSION) over the
// client's socket, run non-blocking: every libssh2 call goes through Retry, which
// waits on the socket and the stop signal between attempts, so a stop request ends
// any wait at once and a connection that moves no byte for the time-out ends in
// TimedOut. The socket I/O goes through the transport's own callbacks,
// which apply the speed limits and keep the socket error that libssh2 would lose.

#include "sftp/socket.h"
#include "sftp/token_bucket.h"
#include "sftp/transport_memory.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <libssh2.h>

namespace talvo {

class TStopSignal;

struct TTransportOptions {
    std::chrono::milliseconds idleTimeout{60000};
    const TStopSignal *stop = nullptr;
    std::uint64_t incomingBytesPerSecond = 0; // 0: no limit
    std::uint64_t outgoingBytesPerSecond = 0;
    bool offerZlib = true;
    // Told of every byte that arrives, on the transport's thread: a watcher on
    // another thread can tell a slow link from a dead one. May be empty.
    std::function<void(std::size_t bytes)> onReceived;
};

class TSshTransport {
public:
    TSshTransport(TSocket socket, const TTransportOptions &options);
    ~TSshTransport();
    TSshTransport(const TSshTransport &) = delete;
    TSshTransport &operator=(const TSshTransport &) = delete;

    void Handshake();
    // Throws AuthenticationFailed when the server refuses the password or offers no
    // password login.
    void AuthenticateWithPassword(const std::string &user, const std::string &password);

    LIBSSH2_SESSION *Raw() const { return ssh_; }
    // True once a failure left the connection unusable (lost, timed out, stopped),
    // or once it was disconnected.
    bool IsBroken() const { return broken_; }

    // Repeats a libssh2 call returning a number until it no longer asks to wait.
    template <typename Call> auto Retry(Call call)
    {
        for (;;) {
            const auto rc = call();
            if (rc != LIBSSH2_ERROR_EAGAIN)
                return rc;
            WaitForSocket();
        }
    }

    // The same for calls returning a pointer, which is null while they would block.
    template <typename Call> auto RetryPointer(Call call)
    {
        for (;;) {
            auto *result = call();
            if (result || libssh2_session_last_errno(ssh_) != LIBSSH2_ERROR_EAGAIN)
                return result;
            WaitForSocket();
        }
    }

    // Throws the ESftpError for a libssh2 failure code, using the socket error
    // behind it when there was one; marks the transport broken when it is.
    [[noreturn]] void Fail(int rc, const std::string &what);
    // Says goodbye when the connection is still sound, then shuts the socket so that
    // libssh2's own closing steps fail at once instead of waiting for the peer.
    void Disconnect();

private:
    static void *AllocateCallback(size_t size, void **abstract);
    static void *ReallocateCallback(void *block, size_t size, void **abstract);
    static void ReleaseCallback(void *block, void **abstract);
    static ssize_t SendCallback(libssh2_socket_t socket, const void *buffer, size_t length, int flags,
                                void **abstract);
    static ssize_t ReceiveCallback(libssh2_socket_t socket, void *buffer, size_t length, int flags,
                                   void **abstract);
    ssize_t Send(const void *buffer, std::size_t length);
    ssize_t Receive(void *buffer, std::size_t length);
    ssize_t Answer(const TSocketStep &step);
    void WaitForSocket();
    std::string LastLibraryError() const;

    TTransportMemory memory_; // outlives the libssh2 state, which is freed in the destructor's body
    TSocket socket_;
    TTransportOptions options_;
    LIBSSH2_SESSION *ssh_;
    std::optional<TTokenBucket> incoming_;
    std::optional<TTokenBucket> outgoing_;
    bool incomingThrottled_ = false;
    bool outgoingThrottled_ = false;
    std::optional<int> socketError_; // 0: the peer closed the connection
    std::chrono::steady_clock::time_point lastActivity_;
    bool broken_ = false;
    bool disconnected_ = false;
};

} // namespace talvo
