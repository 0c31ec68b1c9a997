#pragma once
// TBrowserSFTP: the worker thread of one connection of the main window. It
// opens its own SFTP session, then runs one job at a time as the window posts
// them, and after each job hands over to the window's completion step while
// it waits. A job's non-zero result ends the worker and with it the
// connection; so does a connection that cannot be opened (no job runs then,
// and no completion step).
//
// The window is reached only through IBrowserWindow. Start it with start()
// once the first job (jobGetCurrentDir) is posted; QThread::finished is the
// end handler. Until the thread has finished, the window reads the results
// only inside the completion step. Once terminated, the worker makes no
// completion step: the window has moved on and may be waiting for the thread.

#include "worker/job_table.h"

#include "jobs/job_context.h"
#include "jobs/job_control.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace talvo {

struct TWorkerSetup {
    IBrowserWindow &Window;
    const TDateFilterBoard &DateFilter;
    TJobPlaces Places;
    TLangLookup Lang;
    TSessionContext Session; // the working settings give the server and login
    QString Password;        // the connection password
    TJobTable Jobs;
    TDatas *Datas = nullptr;
    TTickClock Clock = SteadyTickClock();
    QLocale Locale = QLocale::system();
    // Where the previous connection left off.
    QString CurrentRemoteDir = QStringLiteral("votrecompte");
};

class TBrowserSFTP : public QThread {
public:
    explicit TBrowserSFTP(TWorkerSetup setup, QObject *parent = nullptr);
    // Terminates and waits for the thread: its network waits end at once.
    ~TBrowserSFTP() override;

    // User-interface thread (the completion step included).
    bool StartJob(TJobRequest request) { return control_.Post(std::move(request)); }
    bool Idle() const { return control_.Idle(); }
    void RequestStop() { control_.RequestStop(); }
    // The disconnect: ends the job loop, any wait for an answer and any network wait.
    void Terminate() { control_.Terminate(); }
    bool Terminated() const { return control_.Terminated(); }
    // QThread::wait, after which everything the thread wrote is visible to the
    // caller: QThread orders its end only through Qt's own locks, which a thread
    // checker cannot follow in a Qt built without it, so the end is also ordered
    // through endMutex_. False when the deadline passes first.
    bool WaitForEnd(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    // What the worker left, read once the thread has finished.
    struct TEnd {
        bool Connected = false;
        bool JobFailed = false;
        QStringList LogLines; // the session's log (the reasons of a failed connection)
        QString CurrentRemoteDir;
    };
    TEnd End() const;
    bool JobFailed() const { return End().JobFailed; }
    bool Connected() const { return End().Connected; }
    QString CurrentRemoteDir() const { return End().CurrentRemoteDir; }
    QStringList LogLines() const { return End().LogLines; }

protected:
    void run() override;

private:
    void Execute(TEnd &end);
    void RunJob(TJobContext &context, TJobRequest request);
    int Dispatch(TJobContext &context, const TJobRequest &request);
    int ListCurrentFolder(TJobContext &context);
    void Complete(TJobContext &context, int lastJob);
    static int RunTableJob(const TJobFunction &job, TJobContext &context, const QString &arg);

    TWorkerSetup setup_;
    TJobControl control_;
    // The worker thread's own.
    bool jobFailed_ = false;
    QString currentDir_;
    std::vector<TElSftpFileInfo> entries_;
    // Published once, when the thread ends.
    mutable std::mutex endMutex_;
    TEnd end_;
};

} // namespace talvo
