#pragma once
// A stand-in for the main window in the worker's and the jobs' tests. It
// records every call in order, answers the questions from queues the test
// fills beforehand, and lets a test wait, without sleeping, until a call
// arrives. All methods are safe from any thread: the worker calls them from
// its own.
//
// A question whose queue is empty stays unanswered: the test answers it later
// through PendingOverwrite and friends, or ends the wait with a stop request
// or Terminate. A test whose own thread runs the job can do neither: it sets
// OnUnqueuedQuestion to fail and stop instead of hanging.

#include "jobs/browser_window.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace talvo::testing_support {

// A completion step as the window saw it.
struct TJobDoneRecord {
    int LastJob = jobNone;
    bool ErrorReported = false;
    bool Stopped = false;
    QString StopMessage;
    QString CurrentDir;
    std::vector<std::string> EntryNames;
    QString CurrentRemoteDir;
    bool TreeAlreadyUpdated = false;
};

class TScriptedWindow : public IBrowserWindow {
public:
    // Answers, used in order.
    void QueueOverwrite(TOverwriteAnswer answer);
    void QueuePinError(int modalResult);
    void QueueNewPin(const QString &pin);

    // Run inside the completion step (for example to post the next job), and
    // inside every ShowProgress (for example to request a stop mid-transfer).
    // Set them before the worker starts.
    std::function<void(const TJobDone &)> OnJobDone;
    std::function<void(const TProgressView &)> OnProgress;
    // Run when a question finds its queue empty, with the call as Calls()
    // will show it; the question stays pending. Set it before the worker starts.
    std::function<void(const QString &call)> OnUnqueuedQuestion;

    // Every call so far: its name, then ": " and its argument when it has one
    // ("ShowLogLine: text", "BrowserJobDone: 2", "ConfirmOverwrite: /path").
    QStringList Calls() const;
    // Only the calls of one name, by their argument.
    QStringList CallsOf(const QString &name) const;
    std::vector<TJobDoneRecord> JobsDone() const;
    std::vector<TProgressView> ProgressViews() const;

    // Waits until `count` calls of that name have been made; false after
    // `limit` (a safety net against a hang, never a measure of speed).
    bool WaitForCalls(const QString &name, int count = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

    // The slot of the latest unanswered question of each kind (null when none).
    std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> PendingOverwrite() const;
    std::shared_ptr<TAnswerSlot<int>> PendingPinError() const;
    std::shared_ptr<TAnswerSlot<QString>> PendingNewPin() const;

    void EnableDeleteCommand() override;
    void BeginViewUpdate() override;
    void EndViewUpdate() override;
    void ShowMessageBox(const QString &Message) override;
    void ShowLogLine(const QString &Line) override;
    void ShowProgressCaption(const QString &Caption) override;
    void ShowFileCount(int FilesDone, int FilesTotal) override;
    void RemoveDeletedTreeNodes(const QStringList &DeletedFolders) override;
    void AddUploadedFolderNode(const QString &Name, const QString &Parent) override;
    void BrowserJobDone(const TJobDone &Done) override;
    void ShowProgress(const TProgressView &View) override;
    void ConfirmOverwrite(const QString &Target,
                          std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply) override;
    void ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply) override;
    void AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply) override;

private:
    void Record(const QString &name, const QString &argument = {});
    // Answers from the queue, or keeps the slot as pending; records the call.
    template <typename T>
    void Answer(std::deque<T> &queue, const std::shared_ptr<TAnswerSlot<T>> &reply,
                std::shared_ptr<TAnswerSlot<T>> &pending, const QString &name, const QString &argument = {});

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QStringList calls_;
    std::vector<TJobDoneRecord> jobsDone_;
    std::vector<TProgressView> progress_;
    std::deque<TOverwriteAnswer> overwrites_;
    std::deque<int> pinErrors_;
    std::deque<QString> newPins_;
    std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> pendingOverwrite_;
    std::shared_ptr<TAnswerSlot<int>> pendingPinError_;
    std::shared_ptr<TAnswerSlot<QString>> pendingNewPin_;
};

} // namespace talvo::testing_support
