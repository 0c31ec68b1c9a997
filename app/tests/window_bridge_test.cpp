// The bridge between the worker's thread and the window: calls run on the
// window's thread, the synchronized ones wait for it, the posted ones do not,
// and Close() frees a worker that waits on a window that no longer answers.
#include "shell/window_bridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>

using namespace talvo;

namespace {

// Records each call's name and the thread it ran on.
class TRecordingWindow : public IBrowserWindow {
public:
    struct Call {
        QString name;
        QThread *thread;
    };

    std::vector<Call> Calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    void EnableDeleteCommand() override { Record("EnableDeleteCommand"); }
    void BeginViewUpdate() override { Record("BeginViewUpdate"); }
    void EndViewUpdate() override { Record("EndViewUpdate"); }
    void ShowMessageBox(const QString &) override { Record("ShowMessageBox"); }
    void ShowLogLine(const QString &) override { Record("ShowLogLine"); }
    void ShowProgressCaption(const QString &) override { Record("ShowProgressCaption"); }
    void ShowFileCount(int, int) override { Record("ShowFileCount"); }
    void RemoveDeletedTreeNodes(const QStringList &) override { Record("RemoveDeletedTreeNodes"); }
    void AddUploadedFolderNode(const QString &, const QString &) override { Record("AddUploadedFolderNode"); }
    void BrowserJobDone(const TJobDone &Done) override { Record("BrowserJobDone " + Done.CurrentDir); }
    void ShowProgress(const TProgressView &) override { Record("ShowProgress"); }
    void ConfirmOverwrite(const QString &, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply) override
    {
        Record("ConfirmOverwrite");
        Reply->Give(TOverwriteAnswer::Non);
    }
    void ShowPinError(std::shared_ptr<TAnswerSlot<int>>) override { Record("ShowPinError"); }
    void AskNewPin(const QString &, std::shared_ptr<TAnswerSlot<QString>>) override { Record("AskNewPin"); }

private:
    void Record(const QString &name)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({name, QThread::currentThread()});
    }

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// Runs the window's thread's events until `done` is set.
void ServeUntil(const std::atomic<bool> &done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// Swallows the calls queued for the window, as a window that no longer
// serves them would, and says when one arrived.
class TSwallowCalls : public QObject {
public:
    std::atomic<bool> seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        seen = true;
        return true;
    }
};

} // namespace

class WindowBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void synchronizedCalls_runOnTheWindowsThreadBeforeReturning()
    {
        TRecordingWindow window;
        TWindowBridge bridge(window);
        std::atomic<bool> done = false;
        std::vector<std::size_t> seenAtReturn;
        std::thread worker([&] {
            bridge.EnableDeleteCommand();
            seenAtReturn.push_back(window.Calls().size());
            const QString dir = QStringLiteral("/votrecompte");
            const std::vector<TElSftpFileInfo> entries;
            bridge.BrowserJobDone(TJobDone{jobList, false, false, {}, dir, entries, {}, false});
            seenAtReturn.push_back(window.Calls().size());
            done = true;
        });
        ServeUntil(done);
        worker.join();
        const auto calls = window.Calls();
        QCOMPARE(calls.size(), std::size_t(2));
        QCOMPARE(calls[0].name, QStringLiteral("EnableDeleteCommand"));
        QCOMPARE(calls[1].name, QStringLiteral("BrowserJobDone /votrecompte"));
        for (const auto &call : calls)
            QCOMPARE(call.thread, QThread::currentThread());
        QCOMPARE(seenAtReturn, (std::vector<std::size_t>{1, 2}));
    }

    void postedCalls_returnAtOnce()
    {
        TRecordingWindow window;
        TWindowBridge bridge(window);
        auto slot = std::make_shared<TAnswerSlot<TOverwriteAnswer>>(std::make_shared<TWakeup>());
        std::thread worker([&] {
            bridge.ShowProgress(TProgressView{42, std::nullopt});
            bridge.ConfirmOverwrite(QStringLiteral("file"), slot);
        });
        worker.join(); // returned although this thread served nothing yet
        QVERIFY(window.Calls().empty());
        QCoreApplication::processEvents();
        const auto calls = window.Calls();
        QCOMPARE(calls.size(), std::size_t(2));
        QCOMPARE(calls[0].name, QStringLiteral("ShowProgress"));
        QCOMPARE(calls[1].name, QStringLiteral("ConfirmOverwrite"));
    }

    // The window is going away and serves no more events: Close() must free
    // the worker, or waiting for the worker's thread would never end.
    void close_freesAWaitingWorkerAndDropsItsCall()
    {
        TRecordingWindow window;
        TWindowBridge bridge(window);
        TSwallowCalls swallow;
        bridge.installEventFilter(&swallow);
        std::atomic<bool> returned = false;
        std::thread worker([&] {
            bridge.ShowMessageBox(QStringLiteral("text"));
            returned = true;
        });
        ServeUntil(swallow.seen);
        QVERIFY(!returned); // waits for a window that will never run the call
        bridge.Close();
        worker.join();
        QVERIFY(returned);
        QCoreApplication::processEvents();
        QVERIFY(window.Calls().empty());
        // Later calls return at once and run nothing.
        std::thread late([&] { bridge.EnableDeleteCommand(); });
        late.join();
        QCoreApplication::processEvents();
        QVERIFY(window.Calls().empty());
    }
};

QTEST_GUILESS_MAIN(WindowBridgeTest)
#include "window_bridge_test.moc"
