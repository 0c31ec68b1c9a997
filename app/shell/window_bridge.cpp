/*
 * Forwards each IBrowserWindow call from the worker's thread to the wrapped window on this
 * object's thread. The synchronized calls go through RunAndWait, which queues a lambda and blocks
 * on the condition variable until that lambda has set its own flag or Close has set closed_. The
 * progress view and the questions go through Post and return at once. A call queued before Close
 * but run after it is dropped by its Closed() check.
 */
#include "shell/window_bridge.h"

#include <QThread>

#include <memory>

namespace talvo {

TWindowBridge::TWindowBridge(IBrowserWindow &window, QObject *parent) : QObject(parent), window_(window) {}

void TWindowBridge::Close()
{
    {
        // closed_ changes under mutex_, so a waiter cannot test it between this write and the
        // notify below and then sleep through the wake-up.
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ran_.notify_all();
}

bool TWindowBridge::Closed() const
{
    std::lock_guard lock(mutex_);
    return closed_;
}

void TWindowBridge::RunAndWait(std::function<void()> call)
{
    // On the object's own thread, a queued call could only run after this wait returned, so it
    // runs directly instead of deadlocking.
    if (QThread::currentThread() == thread()) {
        if (!Closed())
            call();
        return;
    }
    // Each call has its own flag, shared with the lambda, so the flag stays alive if the lambda
    // runs after Close released the waiter and it returned.
    auto ran = std::make_shared<bool>(false); // guarded by mutex_
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call), ran] {
            if (Closed())
                return;
            call();
            {
                std::lock_guard lock(mutex_);
                *ran = true;
            }
            ran_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    ran_.wait(lock, [&] { return *ran || closed_; });
}

void TWindowBridge::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)] {
            if (!Closed())
                call();
        },
        Qt::QueuedConnection);
}

void TWindowBridge::EnableDeleteCommand()
{
    RunAndWait([this] { window_.EnableDeleteCommand(); });
}

void TWindowBridge::BeginViewUpdate()
{
    RunAndWait([this] { window_.BeginViewUpdate(); });
}

void TWindowBridge::EndViewUpdate()
{
    RunAndWait([this] { window_.EndViewUpdate(); });
}

void TWindowBridge::ShowMessageBox(const QString &Message)
{
    RunAndWait([this, Message] { window_.ShowMessageBox(Message); });
}

void TWindowBridge::ShowLogLine(const QString &Line)
{
    RunAndWait([this, Line] { window_.ShowLogLine(Line); });
}

void TWindowBridge::ShowProgressCaption(const QString &Caption)
{
    RunAndWait([this, Caption] { window_.ShowProgressCaption(Caption); });
}

void TWindowBridge::ShowFileCount(int FilesDone, int FilesTotal)
{
    RunAndWait([this, FilesDone, FilesTotal] { window_.ShowFileCount(FilesDone, FilesTotal); });
}

void TWindowBridge::RemoveDeletedTreeNodes(const QStringList &DeletedFolders)
{
    RunAndWait([this, DeletedFolders] { window_.RemoveDeletedTreeNodes(DeletedFolders); });
}

void TWindowBridge::AddUploadedFolderNode(const QString &Name, const QString &Parent)
{
    RunAndWait([this, Name, Parent] { window_.AddUploadedFolderNode(Name, Parent); });
}

void TWindowBridge::BrowserJobDone(const TJobDone &Done)
{
    // The worker waits here, so the references inside Done stay valid.
    RunAndWait([this, &Done] { window_.BrowserJobDone(Done); });
}

void TWindowBridge::ShowProgress(const TProgressView &View)
{
    // The view is copied into the lambda, since the worker does not wait for it to run.
    Post([this, View] { window_.ShowProgress(View); });
}

void TWindowBridge::ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply)
{
    Post([this, Target, Reply] { window_.ConfirmOverwrite(Target, Reply); });
}

void TWindowBridge::ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply)
{
    Post([this, Reply] { window_.ShowPinError(Reply); });
}

void TWindowBridge::AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply)
{
    Post([this, Prompt, Reply] { window_.AskNewPin(Prompt, Reply); });
}

} // namespace talvo
