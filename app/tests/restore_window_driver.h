#pragma once
// Drives a main window through a restore against the sshd test peer, as a
// user would: connects, opens folders by double-clicks, selects rows, hands
// the restore a destination through the folder picker, and answers the job's
// questions by clicking their buttons once they show. Shared by the restore
// window test and the pictures of a running restore.

#include "shell_fixture.h"
#include "shown_list.h"

#include "account_set.h"
#include "scenario_places.h"
#include "test_peers.h"

#include "shell/folder_picker.h"
#include "shell/form_sftp.h"

#include <QTimer>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

namespace talvo::testing_support {

// Bounds only: every wait ends on the awaited signal.
inline constexpr int kWindowWaitMs = 120000;

// The account set "sample": the repository's, or the one below
// TALVO_ACCOUNTS_DIR when that is set.
std::optional<TAccountSet> SampleSet();

// Hands the test's folder to the restore and remembers what it was asked.
class TAnsweredPicker : public TFolderPicker {
public:
    explicit TAnsweredPicker(QString folder) : folder_(std::move(folder)) {}
    QString BrowseForFolder(const QString &title) override;
    QStringList titles;

private:
    QString folder_;
};

// Answers the job's questions by clicking their buttons as soon as they
// show: the overwrite question with the button named, the wrong-PIN dialog
// with "Saisir un nouveau code PIN" and the PIN prompt with the PIN given.
// Any other box is answered with "OK" and kept, so nothing is left waiting.
class TQuestionAnswerer : public QObject {
public:
    TQuestionAnswerer(TFormSFTP &window, QString overwriteButton, QString newPin);

    int overwriteQuestions = 0;
    int pinDialogs = 0;
    QStringList boxes;

private:
    void AnswerShown();

    TFormSFTP &window_;
    QString overwriteButton_;
    QString newPin_;
    QTimer tick_;
};

// One main window on the peer, with the real jobs, working in the places of
// a restore scenario.
class TRestoreWindow {
public:
    TRestoreWindow(const TTestServers &servers, const QString &pin, const TScenarioPlaces &places);

    TFormSFTP &Window() { return *window_; }
    // The restore job's result once it has run.
    std::optional<int> JobResult() const;

private:
    static constexpr int kNoResult = -12345;
    TShellFixture fixture_;
    std::atomic<int> jobResult_{kNoResult};
    std::unique_ptr<TFormSFTP> window_;
};

// Connects and waits for the first listing.
bool Connect(TFormSFTP &window);
// Double-clicks each named row in turn, waiting for each listing.
bool OpenRows(TFormSFTP &window, const QStringList &names);
// Selects the rows whose listing entry has one of the names, or whose
// caption is `caption` when no names are given.
void SelectRows(TFormSFTP &window, const QStringList &entryNames, const QString &caption = {});
// Puts a picker that answers `folder` in the window's place.
TAnsweredPicker &PickFolder(TFormSFTP &window, const std::filesystem::path &folder);

} // namespace talvo::testing_support
