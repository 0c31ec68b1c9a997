#pragma once
// A worker against the test sshd with the scripted window: started with the
// first job posted, as the connect command does, and jobs posted one at a
// time from the test's thread, which plays the user-interface thread.

#include "worker/browser_worker.h"

#include "scripted_window.h"
#include "sftp_tool_test_support.h"

#include <memory>

namespace talvo::testing_support {

class TWorkerTest : public TToolTest {
protected:
    void TearDown() override;

    // Starts the worker with jobGetCurrentDir posted; `password` empty: the right one.
    void StartWorker(TJobTable jobs = {}, const QString &password = {});
    // Waits for the worker's next completion step; false when none comes.
    bool NextCompletion();
    void Post(int code, const QString &arg = {});
    // Waits for the thread to end; false when it does not.
    bool WorkerEnds();
    // Terminates and waits for the thread.
    bool StopWorker();

    QString TestFolder() const { return QString::fromStdString(RemotePath("")); }
    QString CatalogueText(const char *key) const { return CatalogueLine(key); }

    TScriptedWindow window_;
    TDateFilterBoard dateFilter_;
    std::unique_ptr<TBrowserSFTP> worker_;
    int jobsDone_ = 0;
};

} // namespace talvo::testing_support
