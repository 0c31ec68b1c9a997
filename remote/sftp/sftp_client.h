#pragma once
// The SFTP client under the session tool: one connection to an SSH server, opened
// through our own socket, optionally through a SOCKS 4/4a/5 or HTTP CONNECT proxy,
// authenticated by password, with host keys trusted on first use.
//
// The properties are read by Open. Every operation throws ESftpError on failure
// (see sftp_error.h for its texts); an operation while not connected throws
// NotConnected ("Component not connected"). A failure that leaves the connection
// unusable (lost, timed out, stopped, cancelled) also closes it.

#include "sftp/sftp_connection.h"
#include "sftp/sftp_types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvo {

class TLocalFile;
class TStopSignal;

enum TSocksVersion { elSocks4, elSocks5 };
enum TSocksAuthentication { saNoAuthentication, saUsercode };
enum TWebTunnelAuthentication { wtaNoAuthentication, wtaRequiresAuthentication };

enum class TTransferMode {
    Overwrite,
    Resume, // downloads go on from the local file's size, uploads from the remote file's size
};

// Total and Current in bytes of the file; setting Cancel ends the transfer with Cancelled.
using TSftpProgressEvent = std::function<void(std::uint64_t Total, std::uint64_t Current, bool &Cancel)>;

class TSFTPClientComponent {
public:
    std::string Address;
    std::uint16_t Port = 22;
    std::string Username;
    std::string Password;
    int SocketTimeout = 60000;            // milliseconds without a byte moving, and for connecting
    std::size_t UploadBlockSize = 0;      // bytes handed to one write; 0: the client's choice
    std::size_t DownloadBlockSize = 0;    // bytes asked by one read; 0: the client's choice
    std::uint64_t IncomingSpeedLimit = 0; // KiB per second; 0: none
    std::uint64_t OutgoingSpeedLimit = 0;
    bool OfferZlibCompression = true;

    bool UseSocks = false;
    TSocksVersion SocksVersion = elSocks5;
    TSocksAuthentication SocksAuthentication = saNoAuthentication;
    std::string SocksServer;
    std::uint16_t SocksPort = 1080;
    std::string SocksUserCode;
    std::string SocksPassword;

    bool UseWebTunneling = false; // HTTP CONNECT; takes precedence over UseSocks
    std::string WebTunnelAddress;
    std::uint16_t WebTunnelPort = 3128;
    TWebTunnelAuthentication WebTunnelAuthentication = wtaNoAuthentication;
    std::string WebTunnelUserId;
    std::string WebTunnelPassword;

    // Where host keys are recorded; required.
    std::filesystem::path KnownHostsFile;
    // Interrupts any network wait at once (Cancelled); may be null.
    const TStopSignal *StopSignal = nullptr;

    std::function<void()> OnAuthenticationFailed;
    std::function<void()> OnAuthenticationSuccess;
    TSftpProgressEvent OnProgress;
    // Every byte that arrives on the connection, whole packets or not; read by Open.
    std::function<void(std::size_t bytes)> OnReceived;

    TSFTPClientComponent() = default;
    TSFTPClientComponent(const TSFTPClientComponent &) = delete;
    TSFTPClientComponent &operator=(const TSFTPClientComponent &) = delete;
    ~TSFTPClientComponent() { Close(); }

    // Connects and authenticates; an open connection is closed first.
    void Open();
    // Never throws; closing a closed client does nothing.
    void Close() noexcept;
    bool Active() const;

    std::string RequestAbsolutePath(const std::string &path);
    // The handle closes the folder when it goes.
    TSftpHandle OpenDirectory(const std::string &path);
    std::vector<TElSftpFileInfo> ListDirectory(const std::string &path);
    // Every entry of an open folder, "." and ".." included.
    std::vector<TElSftpFileInfo> ReadDirectory(const TSftpHandle &folder);
    TElSftpFileAttributes RequestAttributes(const std::string &path);
    bool Exists(const std::string &path);
    void RemoveFile(const std::string &path);
    // Only an empty folder.
    void RemoveDirectory(const std::string &path);
    // Refused ("Failure") when the new name exists.
    void RenameFile(const std::string &oldPath, const std::string &newPath);
    // With an empty attribute record: the server chooses the permissions.
    void MakeDirectory(const std::string &path);

    // Opens the remote file before touching the local one, so a missing remote file
    // leaves the local file as it was. A size known from a listing spares asking
    // the server for it (a round trip); it is only the progress's total.
    void DownloadFile(const std::string &remotePath, const std::filesystem::path &localPath,
                      TTransferMode mode, std::optional<std::uint64_t> listedSize = std::nullopt);
    void UploadFile(const std::filesystem::path &localPath, const std::string &remotePath,
                    TTransferMode mode);

private:
    std::shared_ptr<TSftpConnection> Connection();
    TSocket ConnectSocket() const;
    void ReportProgress(std::uint64_t total, std::uint64_t current);
    std::uint64_t SizeIfExists(const std::string &remotePath);
    void Receive(const TSftpHandle &file, TLocalFile &local, std::uint64_t total, std::uint64_t current);
    void Send(TLocalFile &local, const TSftpHandle &file, std::uint64_t total, std::uint64_t current);

    std::shared_ptr<TSftpConnection> connection_;
};

} // namespace talvo
