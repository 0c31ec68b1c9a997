// The main window's side of the worker's calls, on the user-interface thread.
#include "shell/form_sftp.h"

#include "shell/busy_gauge.h"
#include "translation/dialog_captions.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/global_messages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>

namespace talvo {

namespace {

template <typename Hook, typename... Args>
void CallHook(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

TOverwriteAnswer OverwriteAnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return TOverwriteAnswer::Oui;
    case QMessageBox::YesToAll: return TOverwriteAnswer::OuiPourTous;
    case QMessageBox::No: return TOverwriteAnswer::Non;
    case QMessageBox::NoToAll: return TOverwriteAnswer::NonPourTous;
    default: return TOverwriteAnswer::Annuler;
    }
}

} // namespace

void TFormSFTP::EnableDeleteCommand()
{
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
    statusLabel_->setText(Line);
}

void TFormSFTP::ShowProgressCaption(const QString &Caption)
{
    statusLabel_->setText(Caption);
}

void TFormSFTP::ShowFileCount(int FilesDone, int FilesTotal)
{
    statusLabel_->setText(QStringLiteral("%1 / %2").arg(FilesDone).arg(FilesTotal));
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
    currentRemoteDir_ = Done.CurrentRemoteDir;
    CallHook(view_.jobDone, Done);
}

void TFormSFTP::ShowProgress(const TProgressView &View)
{
    gauge_->setValue(static_cast<int>(View.PercentRounded));
    if (View.Text)
        statusLabel_->setText(*View.Text);
}

void TFormSFTP::ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply)
{
    const QString text = FormatCatalogueText(Messages()->strsExistDeja, {Target});
    auto box = MakeMessageBox(this, TMessageKind::Confirm, text,
                              QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll |
                                  QMessageBox::Cancel,
                              language_);
    box->setObjectName(QStringLiteral("OverwriteQuestion"));
    QMessageBox *shown = box.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    connect(shown, &QMessageBox::finished, shown, [shown, Reply] {
        Reply->Give(OverwriteAnswerOf(shown->standardButton(shown->clickedButton())));
    });
    shown->open();
}

void TFormSFTP::ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply)
{
    // The wrong-PIN dialog comes with the job dialogs; until then the file's
    // restore is given up, as "Annuler" does.
    Reply->Give(pinCancel);
}

void TFormSFTP::AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply)
{
    Q_UNUSED(Prompt);
    // See ShowPinError: no new PIN gives the file up.
    Reply->Give(QString());
}

} // namespace talvo
