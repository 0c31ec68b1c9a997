#pragma once
// The dialogs the worker's jobs show, owned by the main window: the progress
// window and the three questions. Each question is answered through the
// worker's answer slot when its dialog closes; only the latest question's
// slot is kept, so an answer never reaches a question the worker dropped.
// A question the worker stopped waiting for before it arrived (the user's
// stop) is not shown, and one still open when the job ends is closed.

#include "catalogue/language.h"
#include "jobs/browser_window.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace talvo {

class TErreurPINDlg;
class TFormConfSupprSFTP;
class TFormProgressSFTP;
class TNewPinForm;

class TJobDialogs : public QObject {
    Q_OBJECT
public:
    explicit TJobDialogs(QWidget &owner);

    // A job starts: the list emptied, the caption set when one is given, the
    // job's stop request linked, and the window shown.
    void OpenProgress(std::function<void()> stopRequest, const std::optional<QString> &caption);
    // The job or the worker ended: unlinked and hidden, and any question of
    // the job closed unanswered.
    void CloseProgress();
    // A new progress text: the caption becomes the base caption, ": " and the text.
    void ShowProgressText(const QString &text);
    void ShowFileCount(int FilesDone, int FilesTotal);

    void ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply);
    void ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply);
    void AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply);

    void Retranslate(Language language);

    TFormProgressSFTP &Progress() const { return *progress_; }
    TFormConfSupprSFTP &Overwrite() const { return *overwrite_; }
    TErreurPINDlg &PinError() const { return *pinError_; }
    TNewPinForm &NewPin() const { return *newPin_; }

private:
    void CloseQuestions();

    TFormProgressSFTP *progress_;
    TFormConfSupprSFTP *overwrite_;
    TErreurPINDlg *pinError_;
    TNewPinForm *newPin_;
    std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> overwriteReply_;
    std::shared_ptr<TAnswerSlot<int>> pinErrorReply_;
    std::shared_ptr<TAnswerSlot<QString>> newPinReply_;
};

} // namespace talvo
