// The main window's side of the worker's calls, on the user-interface thread.
#include "shell/form_sftp.h"

#include "browse/browse_view.h"
#include "browse/version_list_view.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"
#include "dialogs/busy_gauge.h"
#include "translation/dialog_captions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTreeView>

namespace talvo {

namespace {

// Calls the hook only when it is set, so an empty view hook makes the forwarding methods below do
// nothing.
template <typename Hook, typename... Args>
void CallHook(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

void TFormSFTP::EnableDeleteCommand()
{
    // The worker switches on dropping and the delete item together.
    setAcceptDrops(true);
    menus_.deleteItem->setEnabled(true);
}

void TFormSFTP::BeginViewUpdate()
{
    CallHook(view_.beginUpdate);
}

void TFormSFTP::EndViewUpdate()
{
    CallHook(view_.endUpdate);
}

void TFormSFTP::ShowMessageBox(const QString &Message)
{
    MakeMessageBox(this, TMessageKind::Information, Message, QMessageBox::Ok, language_)->exec();
}

void TFormSFTP::ShowLogLine(const QString &Line)
{
    jobDialogs_->Progress().AddLine(Line);
}

void TFormSFTP::ShowProgressCaption(const QString &Caption)
{
    jobDialogs_->Progress().setWindowTitle(Caption);
}

void TFormSFTP::ShowFileCount(int FilesDone, int FilesTotal)
{
    jobDialogs_->ShowFileCount(FilesDone, FilesTotal);
}

void TFormSFTP::RemoveDeletedTreeNodes(const QStringList &DeletedFolders)
{
    CallHook(view_.removeDeletedNodes, DeletedFolders);
}

void TFormSFTP::AddUploadedFolderNode(const QString &Name, const QString &Parent)
{
    CallHook(view_.addUploadedNode, Name, Parent);
}

void TFormSFTP::BrowserJobDone(const TJobDone &Done)
{
    // Stored first, so the folder is recorded even when no jobDone hook is set.
    currentRemoteDir_ = Done.CurrentRemoteDir;
    jobDialogs_->CloseProgress();
    // Cleared after the progress window closes; SetShown shows or hides that window only while
    // jobRunning_ holds.
    jobRunning_ = false;
    CallHook(view_.jobDone, Done);
}

void TFormSFTP::ShowProgress(const TProgressView &View)
{
    gauge_->setValue(static_cast<int>(View.PercentRounded));
    // A view without text moves only the gauge; the status label and the progress text keep their
    // last values.
    if (!View.Text)
        return;
    statusLabel_->setText(*View.Text);
    jobDialogs_->ShowProgressText(*View.Text);
}

void TFormSFTP::ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply)
{
    jobDialogs_->ConfirmOverwrite(Target, std::move(Reply));
}

void TFormSFTP::ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply)
{
    jobDialogs_->ShowPinError(std::move(Reply));
}

void TFormSFTP::AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply)
{
    jobDialogs_->AskNewPin(Prompt, std::move(Reply));
}

void TFormSFTP::StartProgressJob(TJobRequest request, const std::optional<QString> &caption)
{
    // Without a worker nothing changes: no step, cursor or progress window.
    if (!browser_)
        return;
    browse_->Steps().JobStarted(request.Code);
    list_->setCursor(Qt::WaitCursor);
    // Set before the progress window opens; SetShown reads it to show or hide that window along
    // with the main one.
    jobRunning_ = true;
    // The window has one worker at a time: the request reaches the current one.
    jobDialogs_->OpenProgress(
        [this] {
            // Checked again when stop is pressed, because the worker may be gone by then.
            if (browser_)
                browser_->RequestStop();
        },
        caption);
    // The request is moved into the worker last and is not used here afterwards.
    browser_->StartJob(std::move(request));
}

} // namespace talvo
