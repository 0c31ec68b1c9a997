#include "sftp/ssh_transport.h"

#include "sftp/sftp_error.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>

namespace talvo {

namespace {

using Clock = std::chrono::steady_clock;

void InitialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (libssh2_init(0) != 0)
            throw ESftpError(TSftpFailure::SshProtocolError, "libssh2_init failed");
    });
}

TSshTransport &Owner(void **abstract)
{
    return *static_cast<TSshTransport *>(*abstract);
}

// libssh2 takes its callbacks as object pointers.
template <typename Function> void *CallbackPointer(Function *function)
{
    void *pointer = nullptr;
    static_assert(sizeof pointer == sizeof function);
    std::memcpy(&pointer, &function, sizeof pointer);
    return pointer;
}

} // namespace

TSshTransport::TSshTransport(TSocket socket, const TTransportOptions &options)
    : socket_(std::move(socket)), options_(options), lastActivity_(Clock::now())
{
    InitialiseLibraryOnce();
    ssh_ = libssh2_session_init_ex(&AllocateCallback, &ReleaseCallback, &ReallocateCallback, this);
    if (!ssh_)
        throw ESftpError(TSftpFailure::SshProtocolError, "cannot create an SSH transport");
    libssh2_session_callback_set(ssh_, LIBSSH2_CALLBACK_SEND, CallbackPointer(&SendCallback));
    libssh2_session_callback_set(ssh_, LIBSSH2_CALLBACK_RECV, CallbackPointer(&ReceiveCallback));
    libssh2_session_set_blocking(ssh_, 0);
    if (options_.offerZlib)
        libssh2_session_flag(ssh_, LIBSSH2_FLAG_COMPRESS, 1);
    const auto now = Clock::now();
    if (options_.incomingBytesPerSecond > 0)
        incoming_.emplace(options_.incomingBytesPerSecond, now);
    if (options_.outgoingBytesPerSecond > 0)
        outgoing_.emplace(options_.outgoingBytesPerSecond, now);
}

TSshTransport::~TSshTransport()
{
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
    if (!methods) {
        if (libssh2_userauth_authenticated(ssh_))
            return;
        Fail(libssh2_session_last_errno(ssh_), "asking for the login methods");
    }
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
    broken_ = true;
    const std::string detail = what + ": " + LastLibraryError();
    const bool socketLevel = rc == LIBSSH2_ERROR_SOCKET_SEND || rc == LIBSSH2_ERROR_SOCKET_RECV ||
                             rc == LIBSSH2_ERROR_SOCKET_DISCONNECT;
    if (socketLevel && socketError_)
        throw ESftpError(TErrorOrigin::Socket, *socketError_, detail);
    throw ESftpError(TErrorOrigin::Libssh2, rc, detail);
}

void TSshTransport::Disconnect()
{
    if (disconnected_)
        return;
    disconnected_ = true;
    if (!broken_)
        libssh2_session_disconnect(ssh_, "closed by the client"); // one try, never a wait
    broken_ = true;
    socket_.ShutDown();
}

std::string TSshTransport::LastLibraryError() const
{
    char *message = nullptr;
    libssh2_session_last_error(ssh_, &message, nullptr, 0);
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
        length = std::min(length, outgoing_->Available(Clock::now()));
        if (length == 0) {
            outgoingThrottled_ = true;
            return -EAGAIN;
        }
    }
    const ssize_t sent = ::send(socket_.Descriptor(), buffer, length, MSG_NOSIGNAL);
    if (sent > 0) {
        lastActivity_ = Clock::now();
        if (outgoing_)
            outgoing_->Consume(std::size_t(sent));
        return sent;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return -EAGAIN;
    socketError_ = errno;
    return -errno;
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
    const ssize_t got = ::recv(socket_.Descriptor(), buffer, length, 0);
    if (got > 0) {
        lastActivity_ = Clock::now();
        if (incoming_)
            incoming_->Consume(std::size_t(got));
        return got;
    }
    if (got == 0) {
        socketError_ = 0;
        return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return -EAGAIN;
    socketError_ = errno;
    return -errno;
}

void TSshTransport::WaitForSocket()
{
    try {
        const auto now = Clock::now();
        if (incomingThrottled_ || outgoingThrottled_) {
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
        const int directions = libssh2_session_block_directions(ssh_);
        short events = 0;
        if (directions & LIBSSH2_SESSION_BLOCK_INBOUND)
            events |= POLLIN;
        if (directions & LIBSSH2_SESSION_BLOCK_OUTBOUND)
            events |= POLLOUT;
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastActivity_);
        const auto left = std::max(options_.idleTimeout - idle, std::chrono::milliseconds(0));
        WaitForDescriptor(socket_.Descriptor(), events ? events : short(POLLIN), left, options_.stop);
    } catch (const ESftpError &) {
        broken_ = true;
        throw;
    }
}

} // namespace talvo
