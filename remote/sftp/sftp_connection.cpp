#include "sftp/sftp_connection.h"

#include "sftp/sftp_error.h"

namespace talvo {

TSftpConnection::TSftpConnection(std::unique_ptr<TSshTransport> transport) : transport_(std::move(transport))
{
    sftp_ = transport_->RetryPointer([&] { return libssh2_sftp_init(transport_->Raw()); });
    if (!sftp_)
        transport_->Fail(libssh2_session_last_errno(transport_->Raw()), "starting the SFTP subsystem");
}

TSftpConnection::~TSftpConnection()
{
    // The answers have come by now but for the last call's: libssh2 frees a
    // handle only once its close is answered.
    try {
        for (LIBSSH2_SFTP_HANDLE *handle : unansweredCloses_) {
            if (!transport_->IsBroken())
                transport_->Retry([&] { return libssh2_sftp_close_handle(handle); });
        }
    } catch (const ESftpError &) {
        // A broken connection frees what it can below.
    }
    // A polite close of the subsystem would wait for the server's answer; with the
    // socket shut first, libssh2 frees everything at once instead.
    transport_->Disconnect();
    libssh2_sftp_shutdown(sftp_);
}

void TSftpConnection::CloseWithoutWaiting(LIBSSH2_SFTP_HANDLE *handle)
{
    if (libssh2_sftp_close_handle(handle) == LIBSSH2_ERROR_EAGAIN)
        unansweredCloses_.push_back(handle);
}

// One attempt each: an answered close completes, an unanswered one waits for the next.
void TSftpConnection::CollectCloses()
{
    std::erase_if(unansweredCloses_,
                  [](LIBSSH2_SFTP_HANDLE *handle) { return libssh2_sftp_close_handle(handle) != LIBSSH2_ERROR_EAGAIN; });
}

void TSftpConnection::Fail(int rc, const std::string &what)
{
    if (rc == LIBSSH2_ERROR_SFTP_PROTOCOL) {
        const unsigned long status = libssh2_sftp_last_error(sftp_);
        throw ESftpError(TErrorOrigin::SftpStatus, long(status),
                         what + ": SFTP status " + std::to_string(status));
    }
    transport_->Fail(rc, what);
}

TSftpHandle::TSftpHandle(std::shared_ptr<TSftpConnection> connection, const std::string &path, TKind kind,
                         unsigned long flags, long mode)
    : connection_(std::move(connection)), path_(path), handle_(nullptr, TCloser{connection_.get()})
{
    const int openType = kind == TKind::Directory ? LIBSSH2_SFTP_OPENDIR : LIBSSH2_SFTP_OPENFILE;
    connection_->CollectCloses();
    LIBSSH2_SFTP_HANDLE *handle = connection_->Transport().RetryPointer([&] {
        return libssh2_sftp_open_ex(connection_->Raw(), path.c_str(), unsigned(path.size()), flags, mode,
                                    openType);
    });
    if (!handle)
        connection_->Fail(libssh2_session_last_errno(connection_->Transport().Raw()), "opening " + path);
    handle_.reset(handle);
}

TSftpHandle::~TSftpHandle() = default;

void TSftpHandle::Close()
{
    LIBSSH2_SFTP_HANDLE *handle = handle_.release();
    connection_->Run([&] { return libssh2_sftp_close_handle(handle); }, "closing " + path_);
}

void TSftpHandle::TCloser::operator()(LIBSSH2_SFTP_HANDLE *handle) const
{
    if (!connection->Transport().IsBroken()) // else nothing more can be said to the server
        connection->CloseWithoutWaiting(handle);
}

TElSftpFileAttributes FromLibraryAttributes(const LIBSSH2_SFTP_ATTRIBUTES &attributes)
{
    TElSftpFileAttributes result;
    if (attributes.flags & LIBSSH2_SFTP_ATTR_SIZE)
        result.Size = attributes.filesize;
    if (attributes.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) {
        result.Permissions = std::uint32_t(attributes.permissions);
        result.Directory = LIBSSH2_SFTP_S_ISDIR(attributes.permissions);
    }
    if (attributes.flags & LIBSSH2_SFTP_ATTR_ACMODTIME)
        result.ModificationTime = std::int64_t(attributes.mtime);
    return result;
}

} // namespace talvo
