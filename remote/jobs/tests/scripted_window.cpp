/*
 * Records every call made on the window interface as a text line and lets tests block until enough
 * calls of a name have arrived. All shared state sits under one mutex, and a condition variable is
 * notified after each record. The three question methods hand the next queued answer to the reply
 * slot. When the queue is empty, they keep the slot as pending and run OnUnqueuedQuestion instead.
 * Completion and progress calls first store a copy and run the test's hook, then record the call,
 * so a call's text appears only once its hook has returned. The accessors return copies taken
 * under the lock.
 */
#include "scripted_window.h"

namespace talvo::testing_support {
namespace {

// A null argument gives the bare name ("EndViewUpdate"). An empty but non-null argument still
// gives "name: ", so Record's default `{}`, which is null, is what keeps argumentless calls bare.
QString CallText(const QString &name, const QString &argument)
{
    return argument.isNull() ? name : name + QStringLiteral(": ") + argument;
}

} // namespace

void TScriptedWindow::QueueOverwrite(TOverwriteAnswer answer)
{
    std::lock_guard lock(mutex_);
    overwrites_.push_back(answer);
}

void TScriptedWindow::QueuePinError(int modalResult)
{
    std::lock_guard lock(mutex_);
    pinErrors_.push_back(modalResult);
}

void TScriptedWindow::QueueNewPin(const QString &pin)
{
    std::lock_guard lock(mutex_);
    newPins_.push_back(pin);
}

// Returns a copy so callers can walk it without holding the mutex while the worker keeps
// recording.
QStringList TScriptedWindow::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

// The prefix includes ": ", so "ShowProgress" does not match "ShowProgressCaption: x". A bare call
// adds a null entry, so the count of entries equals the count of calls.
QStringList TScriptedWindow::CallsOf(const QString &name) const
{
    const QString prefix = name + QStringLiteral(": ");
    QStringList arguments;
    for (const QString &call : Calls()) {
        if (call == name)
            arguments.append(QString());
        else if (call.startsWith(prefix))
            arguments.append(call.mid(prefix.size()));
    }
    return arguments;
}

std::vector<TJobDoneRecord> TScriptedWindow::JobsDone() const
{
    std::lock_guard lock(mutex_);
    return jobsDone_;
}

std::vector<TProgressView> TScriptedWindow::ProgressViews() const
{
    std::lock_guard lock(mutex_);
    return progress_;
}

// The predicate is checked before the first wait and after each wake-up, so calls recorded before
// the wait began count too. It counts calls since construction, not calls after this point. On
// time-out it returns the predicate's last result.
bool TScriptedWindow::WaitForCalls(const QString &name, int count, std::chrono::milliseconds limit) const
{
    const QString prefix = name + QStringLiteral(": ");
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
        int seen = 0;
        for (const QString &call : calls_)
            if (call == name || call.startsWith(prefix))
                ++seen;
        return seen >= count;
    });
}

// Returns the slot last stored by Answer for this kind; a shared_ptr copy taken under the lock.
std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> TScriptedWindow::PendingOverwrite() const
{
    std::lock_guard lock(mutex_);
    return pendingOverwrite_;
}

std::shared_ptr<TAnswerSlot<int>> TScriptedWindow::PendingPinError() const
{
    std::lock_guard lock(mutex_);
    return pendingPinError_;
}

std::shared_ptr<TAnswerSlot<QString>> TScriptedWindow::PendingNewPin() const
{
    std::lock_guard lock(mutex_);
    return pendingNewPin_;
}

// The lock is released before notifying, so woken waiters do not block at once on the mutex.
// notify_all wakes every waiter, since each may wait for a different name or count.
void TScriptedWindow::Record(const QString &name, const QString &argument)
{
    {
        std::lock_guard lock(mutex_);
        calls_.append(CallText(name, argument));
    }
    changed_.notify_all();
}

void TScriptedWindow::EnableDeleteCommand()
{
    Record(QStringLiteral("EnableDeleteCommand"));
}

void TScriptedWindow::BeginViewUpdate()
{
    Record(QStringLiteral("BeginViewUpdate"));
}

void TScriptedWindow::EndViewUpdate()
{
    Record(QStringLiteral("EndViewUpdate"));
}

void TScriptedWindow::ShowMessageBox(const QString &Message)
{
    Record(QStringLiteral("ShowMessageBox"), Message);
}

void TScriptedWindow::ShowLogLine(const QString &Line)
{
    Record(QStringLiteral("ShowLogLine"), Line);
}

void TScriptedWindow::ShowProgressCaption(const QString &Caption)
{
    Record(QStringLiteral("ShowProgressCaption"), Caption);
}

void TScriptedWindow::ShowFileCount(int FilesDone, int FilesTotal)
{
    // Recorded as done/total, e.g. 3 of 10 files gives "ShowFileCount: 3/10".
    Record(QStringLiteral("ShowFileCount"), QStringLiteral("%1/%2").arg(FilesDone).arg(FilesTotal));
}

void TScriptedWindow::RemoveDeletedTreeNodes(const QStringList &DeletedFolders)
{
    Record(QStringLiteral("RemoveDeletedTreeNodes"), DeletedFolders.join(u'|'));
}

void TScriptedWindow::AddUploadedFolderNode(const QString &Name, const QString &Parent)
{
    // Parent comes first, e.g. "AddUploadedFolderNode: /docs|new".
    Record(QStringLiteral("AddUploadedFolderNode"), Parent + u'|' + Name);
}

void TScriptedWindow::BrowserJobDone(const TJobDone &Done)
{
    // Aggregate order must follow TJobDoneRecord's fields; the `{}` is EntryNames, filled just
    // below with only the entries' names.
    TJobDoneRecord record{Done.LastJob,          Done.ErrorReported,     Done.Stopped,
                          Done.StopMessage,      Done.CurrentDir,        {},
                          Done.CurrentRemoteDir, Done.TreeAlreadyUpdated};
    for (const TElSftpFileInfo &entry : Done.Entries)
        record.EntryNames.push_back(entry.Name);
    {
        // Only the copy happens under the lock. The hook runs unlocked, so it may call back into
        // this window (Calls, queues) without deadlocking on the non-recursive mutex.
        std::lock_guard lock(mutex_);
        jobsDone_.push_back(std::move(record));
    }
    // The step's own work comes before its record, as a window's would: a
    // test that waits for the record sees the next job already posted.
    if (OnJobDone)
        OnJobDone(Done);
    Record(QStringLiteral("BrowserJobDone"), QString::number(Done.LastJob));
}

void TScriptedWindow::ShowProgress(const TProgressView &View)
{
    {
        std::lock_guard lock(mutex_);
        // Stored before the hook runs, so an OnProgress hook that reads ProgressViews already sees
        // this view.
        progress_.push_back(View);
    }
    if (OnProgress)
        OnProgress(View);
    Record(QStringLiteral("ShowProgress"), QString::number(View.PercentRounded));
}

// Queue and pending slot change only under the lock. The hook and Give run after unlocking so they
// can call back in. The call is recorded last, so a test that waits for it finds a queued answer
// already given. A new unanswered question replaces the previous pending slot.
template <typename T>
void TScriptedWindow::Answer(std::deque<T> &queue, const std::shared_ptr<TAnswerSlot<T>> &reply,
                             std::shared_ptr<TAnswerSlot<T>> &pending, const QString &name,
                             const QString &argument)
{
    std::unique_lock lock(mutex_);
    if (queue.empty()) {
        pending = reply;
        lock.unlock();
        if (OnUnqueuedQuestion)
            OnUnqueuedQuestion(CallText(name, argument));
    } else {
        T answer = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        reply->Give(std::move(answer));
    }
    Record(name, argument);
}

void TScriptedWindow::ConfirmOverwrite(const QString &Target,
                                       std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply)
{
    Answer(overwrites_, Reply, pendingOverwrite_, QStringLiteral("ConfirmOverwrite"), Target);
}

void TScriptedWindow::ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply)
{
    // No argument, so the call is recorded as the bare "ShowPinError".
    Answer(pinErrors_, Reply, pendingPinError_, QStringLiteral("ShowPinError"));
}

void TScriptedWindow::AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply)
{
    Answer(newPins_, Reply, pendingNewPin_, QStringLiteral("AskNewPin"), Prompt);
}

} // namespace talvo::testing_support
