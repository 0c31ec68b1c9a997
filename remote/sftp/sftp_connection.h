#pragma once
// The SFTP subsystem on an authenticated SSH transport, and RAII handles of its files
// and folders. Every call runs to completion through the transport's wait loop; a
// failure becomes ESftpError from the SFTP status, or from the transport when the
// connection itself failed.

#include "sftp/sftp_types.h"
#include "sftp/ssh_transport.h"

#include <memory>
#include <string>
#include <vector>

#include <libssh2_sftp.h>

namespace talvo {

class TSftpConnection {
public:
    explicit TSftpConnection(std::unique_ptr<TSshTransport> transport);
    ~TSftpConnection();
    TSftpConnection(const TSftpConnection &) = delete;
    TSftpConnection &operator=(const TSftpConnection &) = delete;

    TSshTransport &Transport() { return *transport_; }
    LIBSSH2_SFTP *Raw() const { return sftp_; }

    // Runs a libssh2 SFTP call that returns a number; returns its non-negative result.
    template <typename Call> auto Run(Call call, const std::string &what)
    {
        const auto rc = transport_->Retry(call);
        if (rc < 0)
            Fail(int(rc), what);
        return rc;
    }

    [[noreturn]] void Fail(int rc, const std::string &what);

    // Closes a handle whose close result nobody needs without waiting for the
    // server's answer, so that a download or a listing does not end with a
    // round trip of silence. The answers are collected before the next open
    // and when the connection goes.
    void CloseWithoutWaiting(LIBSSH2_SFTP_HANDLE *handle);
    void CollectCloses();

private:
    std::unique_ptr<TSshTransport> transport_;
    LIBSSH2_SFTP *sftp_ = nullptr;
    std::vector<LIBSSH2_SFTP_HANDLE *> unansweredCloses_;
};

// An open remote file or folder. It keeps its connection alive and closes itself
// when it goes, without waiting and ignoring a failure; Close waits and reports
// it instead.
class TSftpHandle {
public:
    enum class TKind { File, Directory };

    TSftpHandle(std::shared_ptr<TSftpConnection> connection, const std::string &path, TKind kind,
                unsigned long flags = LIBSSH2_FXF_READ, long mode = 0);
    ~TSftpHandle();
    TSftpHandle(TSftpHandle &&other) noexcept = default;
    TSftpHandle &operator=(TSftpHandle &&) = delete;
    TSftpHandle(const TSftpHandle &) = delete;
    TSftpHandle &operator=(const TSftpHandle &) = delete;

    void Close();

    LIBSSH2_SFTP_HANDLE *Raw() const { return handle_.get(); }
    TSftpConnection &Connection() const { return *connection_; }
    const std::string &Path() const { return path_; }

private:
    struct TCloser {
        TSftpConnection *connection; // outlives the handle: see the member order
        void operator()(LIBSSH2_SFTP_HANDLE *handle) const;
    };

    std::shared_ptr<TSftpConnection> connection_;
    std::string path_;
    std::unique_ptr<LIBSSH2_SFTP_HANDLE, TCloser> handle_;
};

TElSftpFileAttributes FromLibraryAttributes(const LIBSSH2_SFTP_ATTRIBUTES &attributes);

} // namespace talvo
