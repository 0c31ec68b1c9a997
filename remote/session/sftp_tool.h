#pragma once
// TSFTPTool: one SFTP session to the account's server. Every operation returns an
// SFTP result code (sftp_result.h) and never throws; every failure also leaves a
// time-stamped, translated line in LogLines(). A lost connection is reopened and
// the operation repeated once; a transfer goes on from where it stopped, as long as
// its reconnects keep bringing new bytes (reconnect_budget.h). A reconnect uses the
// arguments of the session's first successful Connect.
//
// One instance belongs to one thread. Its owner's stop signal ends every
// operation with srStopped, and interrupts a blocked network call at once; a
// transfer that OnProgress cancels ends with srStopped too.

#include "datamodule/server_address.h"
#include "session/failure_rows.h"
#include "session/session_log.h"
#include "session/session_settings.h"
#include "sftp/sftp_client.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace talvo {

class TStopSignal;

// One tick of the wait between two connection attempts: returns after a second,
// or at once when the stop signal (which may be null) is requested.
using TRetryTick = std::function<void(const TStopSignal *stop)>;
void WaitOneSecond(const TStopSignal *stop);

// What a session needs besides its owner and catalogue.
struct TSessionContext {
    std::optional<TSessionSettings> settings; // none: every Connect gives srNotReady
    // The process-wide resolved address, none for a session without one. A
    // handle sharing the address with its source: a session that outlives
    // the data module still reads and clears a live one.
    std::optional<ServerAddress> serverIP;
    std::filesystem::path knownHostsFile; // the explorer's known_hosts
    TRetryTick retryTick = WaitOneSecond;
};

class TSFTPTool {
public:
    TSFTPTool(const TStopSignal *Thread, TLangLookup Lang, TSessionContext context);
    ~TSFTPTool();
    TSFTPTool(const TSFTPTool &) = delete;
    TSFTPTool &operator=(const TSFTPTool &) = delete;

    // Called by the transfers of the moment, set before or after Connect.
    TSftpProgressEvent OnProgress;
    // Called once a second while Connect waits between attempts, with the seconds left.
    std::function<void(int Remaining)> OnRetryWait;
    // Called when the connection is found lost, before any attempt to reopen
    // it: the restore's read-ahead gives back the account's other sessions.
    std::function<void()> OnConnectionLost;

    QString CurrentDir;
    // Filled by ListFiles; valid until the next ListFiles.
    std::vector<TElSftpFileInfo> Listing;
    // The worker's recursive delete drives it directly.
    TSFTPClientComponent Client;
    bool Authenticated = false;
    bool AuthEventSeen = false;

    const QStringList &LogLines() const { return log_.Lines(); }
    void Log(const QString &Text) noexcept { log_.Log(Text); }
    // Lines another session of the job logged, for this session's log.
    void AdoptLog(const QStringList &lines) noexcept { log_.Append(lines); }

    // For a session beside the worker's own (the restore's read-ahead): Connect
    // makes one attempt without a wait, its failure leaves the remembered
    // server address to the worker's session, and a lost connection is not
    // reopened (the operation fails with srCannotConnect).
    void AttemptOnce() { attemptOnce_ = true; }

    QString GetCurrentDirSlash() const;
    std::string ToServerPath(const QString &Path) const;
    QString FromServerPath(const std::string &Path) const;

    // Empty arguments (0 for the port) come from the working settings.
    int Connect(const QString &Host = {}, const QString &User = {}, const QString &Password = {},
                int Port = 0);
    // ErrorText already lower-cased; srNotConnectionError when it shows no lost connection.
    int ReconnectIfLost(const QString &ErrorText);

    int GetCurrentDir(QString &Path);
    int ChangeAbsDir(QString Path);
    int ChangeDir(QString Name);
    int DeleteAbsFile(const QString &Path);
    // Checks the received size against the listed one. `first` Resume goes on
    // from the local file's size, as every attempt after a reconnect does.
    int DownloadFile(const std::filesystem::path &LocalPath, const TElSftpFileInfo &Item,
                     TTransferMode first = TTransferMode::Overwrite);
    int ListFiles(QString Path, bool Quiet);
    int MakeAbsDir(QString Path);
    int ForceDirectories(QString Path);
    int RenameFile(const QString &OldName, const QString &NewName);
    int UploadFile(const std::filesystem::path &LocalPath, const QString &RemoteName,
                   const QString &DisplayName = {});
    // The attributes of one remote name (relative to CurrentDir unless it begins
    // with "/"). A missing name gives srNotFound without a log line: callers ask
    // to learn whether the name is there.
    int GetAttributes(const QString &Name, TElSftpFileAttributes &Attributes);

private:
    struct TFailureArgs {
        QString path;
        QString other;
        std::filesystem::path local;
    };
    // The client call of an operation; `repeated` is true after a reconnect.
    using TCall = std::function<void(bool repeated)>;

    bool Stopping() const;
    int Stopped();

    // The arguments of a Connect, its own or filled from the settings.
    struct TCredentials {
        QString host, user, password;
        int port = 0;
    };
    // How one open, or the attempts of a Connect, ended; the failure's message may
    // be empty.
    enum class TOpenEnd { Opened, Failed, Stopped };
    struct TOpenAttempt {
        TOpenEnd end;
        QString failure;
    };

    // Connect's steps.
    void ApplyServer(const TCredentials &credentials, const QString &address);
    void ApplyProxy(const TSessionSettings &settings);
    void ApplyEvents();
    TOpenAttempt OpenOnce(const QString &rememberedDir);
    TOpenAttempt OpenWithFallBack(const QString &host, bool onResolvedAddress, const QString &rememberedDir);
    TOpenAttempt OpenWithAttempts(const QString &host, bool onResolvedAddress, const QString &rememberedDir);
    bool WaitBeforeAttempt(int delay);
    int Connected();
    void LogCannotConnect(const QString &text, const QString &shortAddress, int port);

    // The operation pattern: runs the call, classifies its failure by the rows,
    // reconnects and repeats.
    int Run(const char *name, TFailureRows rows, const TFailureArgs &args, const TCall &call);
    std::optional<int> Classify(const char *name, TFailureRows rows, const TFailureArgs &args,
                                const QString &text, bool repeated, bool mayReconnect);
    bool Matches(const TFailureRow &row, const QString &text, bool repeated, const TFailureArgs &args);
    bool Passes(TCheck check, const TFailureArgs &args);
    void LogRow(const TFailureRow &row, const char *name, const QString &text, const TFailureArgs &args);
    void NoteProgress(std::uint64_t current);

    int CheckUploadedSize(const QString &remote, const std::filesystem::path &localPath);
    int CheckDownloadedSize(const QString &remote, const std::filesystem::path &localPath,
                            std::uint64_t listedSize);

    const TStopSignal *thread_;
    TSessionLog log_;
    TSessionContext context_;
    // The arguments of the first successful Connect, which every reconnect reuses.
    std::optional<TCredentials> firstConnect_;
    // Bytes moved by the current run of a transfer: its first and last progress.
    std::optional<std::uint64_t> runStart_;
    std::uint64_t runReached_ = 0;
    bool attemptOnce_ = false;
};

} // namespace talvo
