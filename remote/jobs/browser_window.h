#pragma once
// IBrowserWindow: all the worker and its jobs ever ask of the main window. The
// worker calls every method from its own thread; the window implements them on
// the user-interface thread:
// - the plain calls return once the window has done them (the worker waits);
// - ShowProgress is posted and must never block;
// - the questions are handed an answer slot and return at once; the window
//   fills the slot from any thread when the user has answered. The worker
//   waits on the slot, and a stop request or Terminate ends that wait (the
//   slot then reports itself abandoned, so a late answer is simply dropped).

#include "jobs/answer_slot.h"
#include "jobs/job_codes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace talvo {

// The five outcomes of the overwrite question ("Annuler" and closing the
// dialog both stop the job).
enum class TOverwriteAnswer { Oui, OuiPourTous, Non, NonPourTous, Annuler };

// Modal results of the wrong-PIN dialog.
enum TPinDialogResult : int {
    pinDialogClosed = 0,
    pinNewPin = 1,   // "Saisir un nouveau code PIN"
    pinCancel = 2,   // "Annuler"
    pinSkipFile = 5, // "Passer ce fichier"
};

// What the gauge, the status label and the progress window's caption show.
struct TProgressView {
    std::int64_t PercentRounded = 0;
    // The sizes, speed and remaining time, from a file's first report on;
    // none before any report: the label and caption keep their text, only
    // the gauge moves.
    std::optional<QString> Text;
};

// Handed to the completion step. It runs while the worker waits, so the
// references stay valid for the call.
struct TJobDone {
    int LastJob = jobNone;
    // A job set ErrorReported during this connection: no end-of-task message.
    bool ErrorReported = false;
    // The user asked to stop this job (even when the job itself has cleared
    // the request since): the window ends with StopMessage instead of the
    // end-of-task message.
    bool Stopped = false;
    QString StopMessage;
    const QString &CurrentDir;                   // absolute folder of the last listing
    const std::vector<TElSftpFileInfo> &Entries; // the last listing, sorted by name
    // The folder restore, delete and upload jobs start from and return to;
    // the window keeps it for the next connection.
    QString CurrentRemoteDir;
    // This job changed the folder tree itself: the next listing adds no nodes.
    bool TreeAlreadyUpdated = false;
};

class IBrowserWindow {
public:
    virtual ~IBrowserWindow() = default;

    // Plain synchronized calls.
    virtual void EnableDeleteCommand() = 0;
    // Bracket the completion step of a listing of more than 50 entries; the
    // end re-sorts the list once.
    virtual void BeginViewUpdate() = 0;
    virtual void EndViewUpdate() = 0;
    virtual void ShowMessageBox(const QString &Message) = 0;
    virtual void ShowLogLine(const QString &Line) = 0;
    virtual void ShowProgressCaption(const QString &Caption) = 0;
    // Caption up to the first "-" and one character, then the file count.
    virtual void ShowFileCount(int FilesDone, int FilesTotal) = 0;
    // Deletes the tree nodes whose remote path equals an entry, ignoring case.
    virtual void RemoveDeletedTreeNodes(const QStringList &DeletedFolders) = 0;
    virtual void AddUploadedFolderNode(const QString &Name, const QString &Parent) = 0;
    // The completion step: shows the result and may start the next job.
    virtual void BrowserJobDone(const TJobDone &Done) = 0;

    // Posted, never blocking.
    virtual void ShowProgress(const TProgressView &View) = 0;

    // Questions: ask, then fill the slot when the user has answered.
    // The overwrite question for an existing local file.
    virtual void ConfirmOverwrite(const QString &Target,
                                  std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply) = 0;
    // The wrong-PIN dialog; the answer is its modal result (TPinDialogResult).
    virtual void ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply) = 0;
    // The new-PIN prompt; an empty text gives the file up.
    virtual void AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply) = 0;
};

} // namespace talvo
