#pragma once
// Carries the worker's calls to the window on the user-interface thread.
// The worker's thread calls this object; each call runs on the window:
// - the synchronized calls wait until the window has run them;
// - ShowProgress and the questions are posted and return at once (the
//   questions' answers come back through their slots).
// Close() releases every waiting call and drops the later ones, so the window
// may then wait for the worker's thread without a deadlock.

#include "jobs/browser_window.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace talvo {

class TWindowBridge : public QObject, public IBrowserWindow {
public:
    // `window` runs the calls; it lives on this object's thread.
    explicit TWindowBridge(IBrowserWindow &window, QObject *parent = nullptr);

    void Close();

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
    void ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply) override;
    void ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply) override;
    void AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply) override;

private:
    // Runs `call` on the window's thread and waits until it ran or Close().
    void RunAndWait(std::function<void()> call);
    void Post(std::function<void()> call);
    bool Closed() const;

    IBrowserWindow &window_;
    mutable std::mutex mutex_;
    std::condition_variable ran_;
    bool closed_ = false;
};

} // namespace talvo
