/*
 * Routes a worker job's progress and questions to four dialogs owned by the main window. Each
 * question method stores the worker's reply slot in its member and opens the dialog
 * window-modally. When that dialog finishes, its handler takes the slot out and gives it the
 * dialog's answer, so a slot is answered at most once. CloseProgress clears every slot before
 * rejecting the questions still open, so those closings answer nothing.
 */
#include "dialogs/job_dialogs.h"

#include "dialogs/conf_suppr_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/new_pin_form.h"
#include "dialogs/progress_form.h"
#include "widgets/normal_opening.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/global_messages.h"

#include <initializer_list>
#include <utility>

namespace talvo {

namespace {

// Hands the dialog's answer to the pending slot, once.
template <typename T>
void Answer(std::shared_ptr<TAnswerSlot<T>> &reply, T answer)
{
    // The member is emptied before Give runs, so a dialog that finishes with no stored slot does
    // nothing.
    if (auto pending = std::exchange(reply, nullptr))
        pending->Give(std::move(answer));
}

} // namespace

TJobDialogs::TJobDialogs(QWidget &owner)
    : QObject(&owner),
      progress_(new TFormProgressSFTP(&owner)),
      overwrite_(new TFormConfSupprSFTP(&owner)),
      pinError_(new TErreurPINDlg(&owner)),
      newPin_(new TNewPinForm(&owner))
{
    for (QDialog *dialog : std::initializer_list<QDialog *>{progress_, overwrite_, pinError_, newPin_})
        OpenNormalEachTime(*dialog);
    // Read after the dialog closes, so it holds the choice the user just made.
    connect(overwrite_, &QDialog::finished, this, [this] { Answer(overwriteReply_, overwrite_->Answer()); });
    // The modal result itself is the answer: 1 for a new PIN, 5 to skip the file, 2 to cancel.
    connect(pinError_, &QDialog::finished, this, [this](int result) { Answer(pinErrorReply_, result); });
    connect(newPin_, &QDialog::finished, this, [this] { Answer(newPinReply_, newPin_->Pin()); });
}

void TJobDialogs::OpenProgress(std::function<void()> stopRequest, const std::optional<QString> &caption)
{
    // Lines from the previous job are removed before the new one starts.
    progress_->ClearLines();
    // Without a caption, the window keeps its previous title.
    if (caption)
        progress_->setWindowTitle(*caption);
    progress_->SetStopRequest(std::move(stopRequest));
    progress_->show();
}

void TJobDialogs::CloseProgress()
{
    progress_->SetStopRequest({});
    progress_->hide();
    // Questions are closed after hiding, so none stays open over a finished job.
    CloseQuestions();
}

void TJobDialogs::CloseQuestions()
{
    // No job waits any more: the slots go first, so closing answers nothing.
    overwriteReply_.reset();
    pinErrorReply_.reset();
    newPinReply_.reset();
    // Only visible dialogs are rejected, because reject emits finished even on a hidden dialog.
    for (QDialog *question : std::initializer_list<QDialog *>{overwrite_, pinError_, newPin_})
        if (question->isVisible())
            question->reject();
}

void TJobDialogs::ShowProgressText(const QString &text)
{
    // Example: with base caption "B" and text "T", the caption becomes "B: T".
    progress_->setWindowTitle(Messages()->strsBaseCaption + QStringLiteral(": ") + text);
}

void TJobDialogs::ShowFileCount(int FilesDone, int FilesTotal)
{
    // Done and total are passed as numbers turned into text, e.g. 3 and 10 become "3" and "10".
    // The progress form then puts the formatted text after the caption's first dash.
    progress_->ShowFileCount(FormatCatalogueText(Messages()->strsNbFileUpdated,
                                                 {QString::number(FilesDone), QString::number(FilesTotal)}));
}

void TJobDialogs::ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply)
{
    // The worker already stopped waiting: nothing is shown, and the slot of any earlier question
    // is left untouched.
    if (Reply->Abandoned())
        return;
    // Replaces any earlier slot, which is released unanswered.
    overwriteReply_ = std::move(Reply);
    overwrite_->SetTarget(Target);
    // open() makes the dialog modal for its parent only and returns at once; the answer arrives
    // through finished.
    overwrite_->open();
}

void TJobDialogs::ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply)
{
    if (Reply->Abandoned())
        return;
    pinErrorReply_ = std::move(Reply);
    pinError_->open();
}

void TJobDialogs::AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply)
{
    if (Reply->Abandoned())
        return;
    newPinReply_ = std::move(Reply);
    // Ask comes before open, so the prompt is set and the old PIN cleared before the dialog shows.
    newPin_->Ask(Prompt);
    newPin_->open();
}

void TJobDialogs::Retranslate(Language language)
{
    progress_->Retranslate(language);
    overwrite_->Retranslate(language);
    newPin_->Retranslate(language);
    // The PIN dialog's own texts stay French; only its message follows the language.
    pinError_->SetMessageLanguage(language);
}

} // namespace talvo
