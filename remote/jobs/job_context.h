#pragma once
// TJobContext: what every job of the worker works with, on the worker's
// thread: its SFTP session, the window (through IBrowserWindow), the stop
// request, the date filter, the working places, the worker's fields that
// jobs read and write, the job log and the progress handlers.
//
// Questions to the user wait for the window's answer; a stop request or
// Terminate ends the wait with the answer that stops the job.

#include "jobs/browser_window.h"
#include "jobs/date_filter.h"
#include "jobs/job_control.h"
#include "jobs/progress_meter.h"

#include "session/sftp_tool.h"

#include "catalogue/global_messages.h"
#include "sealedfile/sealed_file_reader.h"
#include "zip/zip_archiver.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace talvo {

class TDatas;
class TReadAheadLanes;

// Working places and values of the working settings, taken when the worker
// starts. Folders end with "/".
struct TJobPlaces {
    QString Pin;                 // "motdepassecryptage"
    QString TempFolder;          // the working temp folder (GetTempFolder)
    QString TempDir;             // the download target's fall-back folder: this process's private temp folder
    QString ReferentsFolder;     // block-mode reference copies
    QString BesideProgramFolder; // "LastRestore.log"
    QString Login;               // for the journal record of a delete
    QString Server;
};

// The overwrite answers that last for a job ("Oui" only for one file).
struct TOverwriteFlags {
    bool Yes = false;
    bool YesToAll = false;
    bool No = false;
    bool NoToAll = false;
};

// Milliseconds from an arbitrary start; wraps like a 32-bit tick count.
using TTickClock = std::function<std::uint32_t()>;
TTickClock SteadyTickClock();

// Starts a thread of a job's own (the restore's read-ahead); throws
// std::system_error when the system cannot, as std::thread does.
using TThreadStart = std::function<std::thread(std::function<void()> body)>;
std::thread StartStdThread(std::function<void()> body);

// What the context needs from the worker that creates it.
struct TJobSetup {
    TSFTPTool &Tool;
    IBrowserWindow &Window;
    TJobControl &Control;
    const TDateFilterBoard &DateFilter;
    TJobPlaces Places;
    TLangLookup Lang;        // the main table's text of a key in the active language
    TSessionContext Session; // for second sessions (NewSession)
    QString Password;        // the connection password the worker was given
    TDatas *Datas = nullptr; // the journal of the delete job; may be null in tests
    TTickClock Clock = SteadyTickClock();
    QLocale Locale = QLocale::system();
    TThreadStart StartThread = StartStdThread;
};

class TJobContext {
public:
    explicit TJobContext(TJobSetup setup);
    TJobContext(const TJobContext &) = delete;
    TJobContext &operator=(const TJobContext &) = delete;

    TSFTPTool &Tool;
    IBrowserWindow &Window;
    const TJobPlaces Places;
    TDatas *const Datas;
    const QString Password;

    // Texts: a key of the main table, and the copied message variables.
    QString Text(const char *key) const;
    std::shared_ptr<const MessageTexts> Texts() const { return Messages(); }

    // A second session with the worker's owner, catalogue and progress
    // handler; not connected.
    std::unique_ptr<TSFTPTool> NewSession();
    // The same for a session of another thread of the job, which `owner`
    // stops; its progress handler is left to that thread.
    std::unique_ptr<TSFTPTool> NewSession(const TStopSignal &owner) const;
    // Whether the user limits the sessions' speed; each session keeps the
    // limit on its own.
    bool SpeedLimited() const { return session_.settings && session_.settings->maxUpload != 0; }
    // Starts a thread of the job's own.
    std::thread StartThread(std::function<void()> body) const { return startThread_(std::move(body)); }

    // Stop and end of the worker.
    bool StopRequested() const { return control_.StopRequested(); }
    void RequestStop() { control_.RequestStop(); }
    // The restore's end clears the request; the completion step still learns of it.
    void ClearStop() { control_.ClearStop(); }
    bool Terminated() const { return control_.Terminated(); }

    // The window's date filter as published now.
    TDateFilter DateFilter() const { return dateFilter_.Read(); }

    // Worker fields of the running job (the worker resets the per-job ones).
    bool RestoreHadErrors = false;
    bool ErrorReported = false; // cleared only when the worker starts
    QString TempFile;           // download target before decoding
    std::int64_t TransferSize = 0;
    TOverwriteFlags Answers;
    std::vector<TElSftpFileInfo> Selection;
    QStringList DroppedFiles;
    int FilesTotal = 0;
    int FilesDone = 0;
    QString CurrentRemoteDir = QStringLiteral("votrecompte");
    QStringList DeletedFolders;
    // Set by a job that changed the folder tree itself; cleared at each job's start.
    bool TreeAlreadyUpdated = false;
    QString NewPinText;
    // The restore's read-ahead lanes, kept logged in for the walks of one job.
    std::shared_ptr<TReadAheadLanes> ReadAheadLanes;

    // Removes the first "votrecompte/", shows the rest with display names,
    // appends it to the log and shows it in the progress window.
    void AddLog(const QString &text, QStringList &log);

    // Questions. ConfirmOverwrite also sets the answer flags; "Annuler" (or a
    // stop or Terminate before or while asking) requests the stop.
    TOverwriteAnswer ConfirmOverwrite(const QString &target);
    // The wrong-PIN dialog's modal result; "Annuler" when interrupted.
    int ShowPinError();
    // The typed PIN; empty when interrupted.
    QString AskNewPin(const QString &prompt);

    // Progress handlers. The transfer's is the session's OnProgress; it cancels
    // on a stop request or Terminate. A decode never cancels; an extraction
    // cancels on Terminate only.
    void TransferProgress(std::uint64_t total, std::uint64_t current, bool &cancel);
    void DecodeProgress(double percent);
    void ZipProgress(double percent, bool &cancel);
    TSftpProgressEvent TransferProgressEvent();
    THugeFileProgressEvent DecodeProgressEvent();
    decltype(zip::TZipArchiver::OnFileProgress) ZipProgressEvent();
    // A download starts or ends: the speed of what follows counts from its
    // own reports only.
    void MarkTick();
    const TProgressState &Progress() const { return progress_; }

private:
    void Report(double percent);
    // Posts the question through `post` and waits for the answer; none when
    // interrupted. Nothing is posted once a stop or the end was asked for:
    // the window would show the question after the job had ended.
    template <typename T, typename Post> std::optional<T> Ask(Post post);

    TJobControl &control_;
    const TDateFilterBoard &dateFilter_;
    TLangLookup lang_;
    TSessionContext session_;
    TTickClock clock_;
    QLocale locale_;
    TThreadStart startThread_;
    TProgressState progress_;
    TProgressThrottle throttle_;
};

} // namespace talvo
