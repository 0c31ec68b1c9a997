/*
 * Drives a TBrowserSFTP worker thread from the test's thread. StartWorker builds the session, the
 * places and the setup, and posts jobGetCurrentDir before starting the thread. NextCompletion
 * counts the scripted window's BrowserJobDone calls. StopWorker terminates the thread and waits
 * for it for at most a minute.
 */
#include "worker_fixture.h"

namespace talvo::testing_support {

void TWorkerTest::TearDown()
{
    // The worker is destroyed first, while everything the base fixture set up still exists.
    worker_.reset();
    TToolTest::TearDown();
}

void TWorkerTest::StartWorker(TJobTable jobs, const QString &password)
{
    TSessionContext session;
    session.settings = DirectSettings();
    session.knownHostsFile = local_->Path() / "known_hosts";
    session.retryTick = [](const TStopSignal *) {};
    TJobPlaces places;
    // Only the temp folder is set, and it ends with "/" like every folder of TJobPlaces.
    places.TempFolder = QString::fromStdString(local_->Path().string()) + u'/';
    TWorkerSetup setup{
        window_,        dateFilter_,
        places,         FrenchLang(),
        session,        password.isEmpty() ? QString::fromStdString(servers_->password) : password,
        std::move(jobs)};
    worker_ = std::make_unique<TBrowserSFTP>(std::move(setup));
    // The first job is queued before start(), so the thread finds it waiting at once.
    ASSERT_TRUE(worker_->StartJob(TJobRequest{jobGetCurrentDir, {}, {}, {}}));
    worker_->start();
}

bool TWorkerTest::NextCompletion()
{
    // jobsDone_ counts every completion awaited so far: the third call waits until BrowserJobDone
    // has been called three times in all.
    return window_.WaitForCalls(QStringLiteral("BrowserJobDone"), ++jobsDone_);
}

void TWorkerTest::Post(int code, const QString &arg)
{
    ASSERT_TRUE(worker_->StartJob(TJobRequest{code, arg, {}, {}}));
}

bool TWorkerTest::WorkerEnds()
{
    // Waits 60000 ms, that is one minute, at most.
    return worker_->wait(QDeadlineTimer(60000));
}

bool TWorkerTest::StopWorker()
{
    worker_->Terminate();
    return WorkerEnds();
}

} // namespace talvo::testing_support
