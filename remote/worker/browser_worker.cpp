/*
 * Runs one connection's SFTP session on its own thread. run fills a local end record through
 * Execute and publishes it under endMutex_ once Execute returns or throws. Execute connects, then
 * takes posted jobs from control_ one at a time until a job fails or WaitForJob gives nothing.
 * RunJob resets per-job context state, dispatches by job code and keeps the sorted listing of a
 * list job. It then calls Complete, which hands a TJobDone to the window and brackets a large
 * listing in one bulk view update.
 */
#include "worker/browser_worker.h"

#include "worker/sorted_entries.h"

#include "session/sftp_result.h"

#include "datamodule/native_path.h"

#include <filesystem>

namespace talvo {
namespace {

// A listing above this size is shown inside one bulk update of the view.
constexpr std::size_t kBulkUpdateAbove = 50;
constexpr char kTempFileName[] = "_rggeggg.tmp";

// The error_code overload reports failure instead of throwing, so a missing file or one that
// cannot be removed is simply ignored.
void RemoveQuietly(const QString &path)
{
    std::error_code ignored;
    std::filesystem::remove(NativePath(path), ignored);
}

} // namespace

TBrowserSFTP::TBrowserSFTP(TWorkerSetup setup, QObject *parent) : QThread(parent), setup_(std::move(setup))
{
    // Set before the thread starts, so CurrentRemoteDir() gives the previous folder even when read
    // before run publishes.
    end_.CurrentRemoteDir = setup_.CurrentRemoteDir;
}

TBrowserSFTP::~TBrowserSFTP()
{
    // Terminate comes before wait because it ends WaitForJob and any network wait, which lets
    // wait() return.
    control_.Terminate();
    wait();
    // Orders the thread's last writes before its members go.
    std::lock_guard lock(endMutex_);
}

TBrowserSFTP::TEnd TBrowserSFTP::End() const
{
    std::lock_guard lock(endMutex_);
    return end_;
}

void TBrowserSFTP::run()
{
    // The record is filled locally and published in one assignment under the lock, so End() never
    // sees a half-filled record.
    TEnd end;
    end.CurrentRemoteDir = setup_.CurrentRemoteDir;
    try {
        Execute(end);
    } catch (...) {
        // Nothing else should raise; if it does, the worker still ends quietly.
        end.JobFailed = true;
    }
    std::lock_guard lock(endMutex_);
    end_ = std::move(end);
}

void TBrowserSFTP::Execute(TEnd &end)
{
    TSFTPTool tool(&control_.TerminateSignal(), setup_.Lang, setup_.Session);
    TJobContext context(TJobSetup{tool, setup_.Window, control_, setup_.DateFilter, setup_.Places,
                                  setup_.Lang, setup_.Session, setup_.Password, setup_.Datas, setup_.Clock,
                                  setup_.Locale});
    context.TempFile = setup_.Places.TempFolder + QLatin1String(kTempFileName);
    context.CurrentRemoteDir = setup_.CurrentRemoteDir;
    tool.OnProgress = context.TransferProgressEvent();

    // On a failed connect no job is taken and no completion step runs. The log lines keep the
    // reasons.
    end.Connected = tool.Connect({}, {}, setup_.Password, 0) == srOk;
    if (!end.Connected) {
        end.JobFailed = true;
        end.LogLines = tool.LogLines();
        return;
    }
    setup_.Window.EnableDeleteCommand();
    // RunJob sets jobFailed_ on a non-zero result or an exception, ending the loop. An empty
    // request from WaitForJob ends it too.
    while (!jobFailed_) {
        std::optional<TJobRequest> request = control_.WaitForJob();
        if (!request)
            break;
        RunJob(context, std::move(*request));
    }
    // Reached whenever the loop ends, so a partial download left in the temp file does not outlive
    // the worker, even after a job that raised.
    RemoveQuietly(context.TempFile);
    end.JobFailed = jobFailed_;
    end.LogLines = tool.LogLines();
    end.CurrentRemoteDir = context.CurrentRemoteDir;
}

void TBrowserSFTP::RunJob(TJobContext &context, TJobRequest request)
{
    context.Selection = std::move(request.Selection);
    context.DroppedFiles = std::move(request.DroppedFiles);
    // TreeAlreadyUpdated is cleared for every job, and RestoreHadErrors only before a restore.
    // ErrorReported is never cleared here, so once set it stays for the rest of the connection.
    context.TreeAlreadyUpdated = false;
    if (request.Code == jobRestore)
        context.RestoreHadErrors = false;
    int result = 0;
    try {
        result = Dispatch(context, request);
    } catch (...) {
        // A job that raises ends the worker silently: no completion step.
        jobFailed_ = true;
        // The request is still marked taken, so Idle reflects it, before leaving without any
        // completion step.
        control_.JobTaken();
        return;
    }
    jobFailed_ = result != 0;
    // The listing is kept when the list job succeeded or reported its own error. A failed list
    // without a reported error leaves entries_ unchanged and gets no completion either.
    if (request.Code == jobList && (!jobFailed_ || context.ErrorReported))
        entries_ = SortedByName(context.Tool.Listing, setup_.Locale);
    control_.JobTaken();
    // After Terminate the window has moved on (and may be waiting for this
    // thread): no completion step, which would wait on the window in turn.
    if ((!jobFailed_ || context.ErrorReported) && !control_.Terminated())
        Complete(context, request.Code);
}

// Maps a job code to a tool call or a table job. Any code not listed returns 0 and so counts as
// done.
int TBrowserSFTP::Dispatch(TJobContext &context, const TJobRequest &request)
{
    TSFTPTool &tool = context.Tool;
    switch (request.Code) {
    case jobGetCurrentDir: {
        QString ignored;
        return tool.GetCurrentDir(ignored);
    }
    case jobList:
        return ListCurrentFolder(context);
    case jobChangeDir:
        return tool.ChangeDir(request.Arg);
    case jobDelete:
        return RunTableJob(setup_.Jobs.Delete, context, request.Arg);
    case jobRestore:
        return RunTableJob(setup_.Jobs.Restore, context, request.Arg);
    case jobChangeAbsDir:
        return tool.ChangeAbsDir(request.Arg);
    case jobUpload:
        return RunTableJob(setup_.Jobs.Upload, context, request.Arg);
    default:
        return 0;
    }
}

int TBrowserSFTP::ListCurrentFolder(TJobContext &context)
{
    // The current folder is read only after a successful listing, so a failed one leaves
    // currentDir_ as it was.
    const int result = context.Tool.ListFiles(context.Tool.CurrentDir, false);
    if (result == srOk)
        context.Tool.GetCurrentDir(currentDir_);
    return result;
}

int TBrowserSFTP::RunTableJob(const TJobFunction &job, TJobContext &context, const QString &arg)
{
    // A job this worker was built without cannot count as done.
    return job ? job(context, arg) : -1;
}

void TBrowserSFTP::Complete(TJobContext &context, int lastJob)
{
    if (lastJob == jobRestore && context.RestoreHadErrors)
        setup_.Window.ShowMessageBox(context.Texts()->strsErreurExecution);
    // entries_ holds the last kept listing, but the bracket applies only after a list job. With 51
    // entries the update is bulk, with 50 it is not.
    const bool bulk = lastJob == jobList && entries_.size() > kBulkUpdateAbove;
    if (bulk)
        setup_.Window.BeginViewUpdate();
    // Read once here and cleared by ForgetStop after the completion step, so a stop request marks
    // only one completion.
    const bool stopped = control_.StopSeen();
    const TJobDone done{lastJob,
                        context.ErrorReported,
                        stopped,
                        stopped ? context.Text("strsSFTP_Arret") : QString(),
                        currentDir_,
                        entries_,
                        context.CurrentRemoteDir,
                        context.TreeAlreadyUpdated};
    setup_.Window.BrowserJobDone(done);
    if (bulk)
        setup_.Window.EndViewUpdate();
    control_.ForgetStop();
}

} // namespace talvo
