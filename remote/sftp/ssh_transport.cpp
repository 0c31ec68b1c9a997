/*
 * Runs a libssh2 session in non-blocking mode over the client's own TSocket. Socket I/O and memory
 * reach libssh2 only through static callbacks, which find this object through the session's
 * abstract pointer. Send and Receive apply the optional speed limits and record each socket errno
 * and each moment of activity. WaitForSocket uses those records to sleep for the limit or to poll
 * the socket for the directions libssh2 is blocked on, bounded by the idle time-out. Fail turns
 * library return codes into ESftpError. Both Fail and a failed wait set broken_, and Disconnect
 * then sends no farewell message.
 */
#include "sftp/ssh_transport.h"

#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"

#include <cerrno>
#include <cstring>
#include <mutex>

namespace talvo {

namespace {

using Clock = std::chrono::steady_clock;

void InitialiseLibraryOnce()
{
    // If libssh2_init fails, the throw leaves the once_flag unset, so the next transport tries
    // again.
    static std::once_flag once;
    std::call_once(once, [] {
        if (libssh2_init(0) != 0)
            throw ESftpError(TSftpFailure::SshProtocolError, "libssh2_init failed");
    });
}

TSshTransport &Owner(void **abstract)
{
    // The abstract argument points at the pointer given to libssh2_session_init_ex, which is this
    // object.
    return *static_cast<TSshTransport *>(*abstract);
}

// libssh2 takes its callbacks as object pointers.
template <typename Function> void *CallbackPointer(Function *function)
{
    void *pointer = nullptr;
    // A function pointer cannot be cast portably to void *, so its bytes are copied instead; the
    // assertion guards against differing sizes.
    static_assert(sizeof pointer == sizeof function);
    std::memcpy(&pointer, &function, sizeof pointer);
    return pointer;
}

// Sleeps for the pause unless the stop request arrives first (then Cancelled).
void PauseUnlessStopped(std::chrono::nanoseconds pause, const TStopSignal *stop)
{
    if (StopRequestedWithin(pause, stop))
        throw ESftpError(TSftpFailure::Cancelled, "stop requested while pausing for the speed limit");
}

} // namespace

TSshTransport::TSshTransport(TSocket socket, const TTransportOptions &options)
    : socket_(std::move(socket)), options_(options), lastActivity_(Clock::now())
{
    InitialiseLibraryOnce();
    // The session stores this address and hands it back to every callback, so the callbacks always
    // reach this object.
    ssh_ = libssh2_session_init_ex(&AllocateCallback, &ReleaseCallback, &ReallocateCallback, this);
    if (!ssh_)
        throw ESftpError(TSftpFailure::SshProtocolError, "cannot create an SSH transport");
    // Set before the handshake so that every byte of the session goes through Send and Receive.
    libssh2_session_callback_set(ssh_, LIBSSH2_CALLBACK_SEND, CallbackPointer(&SendCallback));
    libssh2_session_callback_set(ssh_, LIBSSH2_CALLBACK_RECV, CallbackPointer(&ReceiveCallback));
    // Non-blocking, so a libssh2 call returns LIBSSH2_ERROR_EAGAIN instead of waiting; the waits
    // happen in WaitForSocket.
    libssh2_session_set_blocking(ssh_, 0);
    // Only offers compression; whether it is used depends on the server's negotiation.
    if (options_.offerZlib)
        libssh2_session_flag(ssh_, LIBSSH2_FLAG_COMPRESS, 1);
    const auto now = Clock::now();
    // A rate of zero or less creates no limiter, which means no limit in that direction.
    if (options_.incomingBytesPerSecond > 0)
        incoming_.emplace(options_.incomingBytesPerSecond, now);
    if (options_.outgoingBytesPerSecond > 0)
        outgoing_.emplace(options_.outgoingBytesPerSecond, now);
}

TSshTransport::~TSshTransport()
{
    // Disconnect runs while the session still exists, and the session is freed after it.
    Disconnect();
    libssh2_session_free(ssh_);
}

void TSshTransport::Handshake()
{
    const int rc = Retry([&] { return libssh2_session_handshake(ssh_, socket_.Descriptor()); });
    if (rc != 0)
        Fail(rc, "SSH handshake");
}

void TSshTransport::AuthenticateWithPassword(const std::string &user, const std::string &password)
{
    const char *methods =
        RetryPointer([&] { return libssh2_userauth_list(ssh_, user.c_str(), unsigned(user.size())); });
    // A null list can also mean the server accepted the user without any method, which
    // libssh2_userauth_authenticated reveals.
    if (!methods) {
        if (libssh2_userauth_authenticated(ssh_))
            return;
        Fail(libssh2_session_last_errno(ssh_), "asking for the login methods");
    }
    // libssh2 returns the methods as one comma-separated text, so a substring test finds the
    // password method.
    if (!std::strstr(methods, "password"))
        throw ESftpError(TSftpFailure::AuthenticationFailed,
                         std::string("the server offers no password login, only: ") + methods);
    const int rc = Retry([&] {
        return libssh2_userauth_password_ex(ssh_, user.c_str(), unsigned(user.size()), password.c_str(),
                                            unsigned(password.size()), nullptr);
    });
    if (rc != 0)
        Fail(rc, "password login of " + user);
}

void TSshTransport::Fail(int rc, const std::string &what)
{
    // Marked broken first, so a later Disconnect sends nothing over the failed session.
    broken_ = true;
    const std::string detail = what + ": " + LastLibraryError();
    const bool socketLevel = rc == LIBSSH2_ERROR_SOCKET_SEND || rc == LIBSSH2_ERROR_SOCKET_RECV ||
                             rc == LIBSSH2_ERROR_SOCKET_DISCONNECT;
    // libssh2 reports only its own socket codes; the errno kept by Answer gives the real cause. If
    // a send fails with ECONNRESET, the error carries the socket origin and ECONNRESET. A peer
    // close carries the socket origin and 0.
    if (socketLevel && socketError_)
        throw ESftpError(TErrorOrigin::Socket, *socketError_, detail);
    throw ESftpError(TErrorOrigin::Libssh2, rc, detail);
}

void TSshTransport::Disconnect()
{
    if (disconnected_)
        return;
    disconnected_ = true;
    // A broken session gets no farewell message. Shutting the socket afterwards makes any later
    // call fail at once, while the descriptor stays open until TSocket closes it.
    if (!broken_)
        libssh2_session_disconnect(ssh_, "closed by the client"); // one try, never a wait
    broken_ = true;
    socket_.ShutDown();
}

std::string TSshTransport::LastLibraryError() const
{
    char *message = nullptr;
    libssh2_session_last_error(ssh_, &message, nullptr, 0);
    // libssh2 may leave the message null; that gives an empty detail.
    return message ? message : "";
}

void *TSshTransport::AllocateCallback(size_t size, void **abstract)
{
    return Owner(abstract).memory_.Allocate(size);
}

void *TSshTransport::ReallocateCallback(void *block, size_t size, void **abstract)
{
    return Owner(abstract).memory_.Reallocate(block, size);
}

void TSshTransport::ReleaseCallback(void *block, void **abstract)
{
    Owner(abstract).memory_.Release(block);
}

ssize_t TSshTransport::SendCallback(libssh2_socket_t, const void *buffer, size_t length, int, void **abstract)
{
    return Owner(abstract).Send(buffer, length);
}

ssize_t TSshTransport::ReceiveCallback(libssh2_socket_t, void *buffer, size_t length, int, void **abstract)
{
    return Owner(abstract).Receive(buffer, length);
}

ssize_t TSshTransport::Send(const void *buffer, std::size_t length)
{
    if (outgoing_) {
        // Sends no more than the limiter currently allows: with 32768 bytes asked and 1000
        // available, at most 1000 go out.
        length = std::min(length, outgoing_->Available(Clock::now()));
        if (length == 0) {
            // The flag tells WaitForSocket to sleep for the limit instead of polling a socket that
            // may already be ready.
            outgoingThrottled_ = true;
            return -EAGAIN;
        }
    }
    const TSocketStep step = socket_.SendSome(std::span(static_cast<const std::uint8_t *>(buffer), length));
    // Only bytes actually moved are charged to the limiter.
    if (step.bytes > 0 && outgoing_)
        outgoing_->Consume(step.bytes);
    return Answer(step);
}

ssize_t TSshTransport::Receive(void *buffer, std::size_t length)
{
    if (incoming_) {
        length = std::min(length, incoming_->Available(Clock::now()));
        if (length == 0) {
            incomingThrottled_ = true;
            return -EAGAIN;
        }
    }
    const TSocketStep step = socket_.ReceiveSome(std::span(static_cast<std::uint8_t *>(buffer), length));
    if (step.bytes > 0 && incoming_)
        incoming_->Consume(step.bytes);
    if (step.bytes > 0 && options_.onReceived)
        options_.onReceived(step.bytes);
    // A clean close leaves no errno, so 0 is recorded, and Fail then reports it with the socket
    // origin.
    if (!step.wouldBlock && step.error == 0 && step.bytes == 0)
        socketError_ = 0; // the peer closed the connection
    return Answer(step);
}

// What libssh2 expects back from its socket callbacks: the bytes moved, or a
// negated errno. A failure's errno is kept, as libssh2 reports only its own code.
ssize_t TSshTransport::Answer(const TSocketStep &step)
{
    if (step.wouldBlock)
        return -EAGAIN;
    if (step.error != 0) {
        socketError_ = step.error;
        return -step.error;
    }
    // Only moved bytes count as activity, and the idle time-out in WaitForSocket is measured from
    // here.
    if (step.bytes > 0)
        lastActivity_ = Clock::now();
    return ssize_t(step.bytes);
}

void TSshTransport::WaitForSocket()
{
    try {
        const auto now = Clock::now();
        if (incomingThrottled_ || outgoingThrottled_) {
            // Sleeps for the shorter delay of the throttled directions. The flags are cleared, so
            // the next wait polls the socket unless a callback throttles again.
            auto pause = std::chrono::nanoseconds::max();
            if (incomingThrottled_)
                pause = std::min(pause, incoming_->Delay(now));
            if (outgoingThrottled_)
                pause = std::min(pause, outgoing_->Delay(now));
            incomingThrottled_ = outgoingThrottled_ = false;
            PauseUnlessStopped(pause, options_.stop);
            lastActivity_ = Clock::now(); // waiting for the limit is not an idle connection
            return;
        }
        // block_directions tells which way libssh2 was stuck; when it reports neither, waiting for
        // readable data is the fallback.
        const int directions = libssh2_session_block_directions(ssh_);
        unsigned readiness = 0;
        if (directions & LIBSSH2_SESSION_BLOCK_INBOUND)
            readiness |= kReadable;
        if (directions & LIBSSH2_SESSION_BLOCK_OUTBOUND)
            readiness |= kWritable;
        // The wait gets whatever remains of the idle time-out: with 30 s allowed and 12 s already
        // idle, it waits up to 18 s. Once the idle time has passed, the wait gets zero, and
        // WaitForDescriptor then throws TimedOut unless the socket is already ready.
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastActivity_);
        const auto left = std::max(options_.idleTimeout - idle, std::chrono::milliseconds(0));
        WaitForDescriptor(socket_.Descriptor(), readiness ? readiness : kReadable, left, options_.stop);
    } catch (const ESftpError &) {
        // A time-out or a stop leaves the session mid-exchange, so it is marked broken before the
        // error goes on.
        broken_ = true;
        throw;
    }
}

} // namespace talvo
