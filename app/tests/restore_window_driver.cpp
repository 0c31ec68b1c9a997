/*
 * Drives the main window through a real restore for tests. SampleSet finds the sample account set
 * on disk, and TRestoreWindow fills the fixture's settings with the test server's login, port,
 * password and PIN before building the window on the real job table. Helpers then connect, open
 * folders by double-click, select rows and hand the window a folder picker. TQuestionAnswerer
 * polls every 10 ms and answers whichever job dialog or message box is showing. Helpers that wait
 * do so on ListingShown with kWindowWaitMs, so a timeout returns false instead of hanging.
 */
#include "restore_window_driver.h"

#include "scenario_settings.h"

#include "browse/version_list_view.h"
#include "dialogs/conf_suppr_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/new_pin_form.h"
#include "worker/real_jobs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

namespace talvo::testing_support {

namespace {

// Buttons are found by object name rather than by text, so the click works in every interface
// language.
void Click(QWidget &dialog, const QString &button)
{
    dialog.findChild<QAbstractButton *>(button)->click();
}

} // namespace

std::optional<TAccountSet> SampleSet()
{
    // The repository holds the sample set; another folder may stand in for it.
    const char *extra = std::getenv("TALVO_ACCOUNTS_DIR");
    // A TALVO_ACCOUNTS_DIR that is set but empty counts as unset. Either folder must hold
    // sample/manifest.json; without it the result is nullopt rather than an error.
    const std::filesystem::path accounts =
        extra && *extra ? std::filesystem::path(extra) : std::filesystem::path(TALVO_TESTDATA_DIR) / "accounts";
    const std::filesystem::path manifest = accounts / "sample" / "manifest.json";
    if (!std::filesystem::exists(manifest))
        return std::nullopt;
    return LoadAccountSet(manifest, accounts);
}

// Records every title asked and always answers with the same folder, so tests can check which
// questions the window put.
QString TAnsweredPicker::BrowseForFolder(const QString &title)
{
    titles << title;
    return folder_;
}

TQuestionAnswerer::TQuestionAnswerer(TFormSFTP &window, QString overwriteButton, QString newPin)
    : window_(window), overwriteButton_(std::move(overwriteButton)), newPin_(std::move(newPin))
{
    connect(&tick_, &QTimer::timeout, this, &TQuestionAnswerer::AnswerShown);
    // Polling, rather than waiting on signals, also reaches dialogs that run their own modal event
    // loop.
    tick_.start(10);
}

void TQuestionAnswerer::AnswerShown()
{
    TJobDialogs &dialogs = window_.JobDialogs();
    // At most one dialog is answered per tick, checked in this order, so a dialog opened by an
    // answer is handled on a later tick.
    if (dialogs.PinError().isVisible()) {
        ++pinDialogs;
        Click(dialogs.PinError(), QStringLiteral("spSkinButtonNewPin"));
    } else if (dialogs.NewPin().isVisible()) {
        dialogs.NewPin().findChild<QLineEdit *>(QStringLiteral("PinEdit"))->setText(newPin_);
        Click(dialogs.NewPin(), QStringLiteral("OKButton"));
    } else if (dialogs.Overwrite().isVisible()) {
        ++overwriteQuestions;
        Click(dialogs.Overwrite(), overwriteButton_);
    } else if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->done(QMessageBox::Ok);
    }
}

// The login goes both into the settings and onto the first account so the two agree; the
// encryption password is the scenario's PIN.
TRestoreWindow::TRestoreWindow(const TTestServers &servers, const QString &pin, const TScenarioPlaces &places)
{
    fixture_.settings->Set_login(QString::fromStdString(servers.user));
    fixture_.accounts->Get_Users().Get_User(0).Set_login(QString::fromStdString(servers.user));
    fixture_.settings->Set_Port(servers.sftpPort);
    fixture_.settings->Set_PWDSaved(true);
    fixture_.settings->Set_motdepasseserveur(QString::fromStdString(servers.password));
    fixture_.settings->Set_motdepassecryptage(pin);
    fixture_.settings->Set_TempDir(QString::fromStdString(places.Temp().string()));
    TShellEnvironment environment = fixture_.Environment();
    // places is captured by reference, so the TScenarioPlaces passed in must outlive this object.
    environment.jobPlaces = [this, &places] { return JobPlacesOf(*fixture_.settings, places); };
    environment.jobs = RealJobTable();
    // Wraps a copy of the real restore job: it runs the original, records its return value, and
    // passes that value through unchanged.
    environment.jobs.Restore = [this, restore = environment.jobs.Restore](TJobContext &context,
                                                                          const QString &arg) {
        const int result = restore(context, arg);
        jobResult_ = result;
        return result;
    };
    window_ = std::make_unique<TFormSFTP>(environment, QStringList{QStringLiteral("explorer")});
    window_->show();
}

std::optional<int> TRestoreWindow::JobResult() const
{
    const int result = jobResult_;
    // kNoResult marks that no restore has finished yet.
    return result == kNoResult ? std::nullopt : std::optional<int>(result);
}

bool Connect(TFormSFTP &window)
{
    // The spy exists before the command, so a ListingShown emitted during it is not missed.
    QSignalSpy shown(&window, &TFormSFTP::ListingShown);
    window.ConnectCommand();
    return shown.wait(kWindowWaitMs);
}

bool OpenRows(TFormSFTP &window, const QStringList &names)
{
    QSignalSpy shown(&window, &TFormSFTP::ListingShown);
    for (const QString &name : names) {
        QAbstractItemView &view = *window.List().CurrentView();
        // Names are looked up again at each level, since the view's rows change after each
        // listing.
        const int row = ShownNames(window).indexOf(name);
        if (row < 0)
            return false;
        const QPoint place = view.visualRect(view.model()->index(row, 0)).center();
        // A single click first selects the row, and then the double click opens it, as a user
        // would.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, place);
        if (!shown.wait(kWindowWaitMs))
            return false;
    }
    return true;
}

void SelectRows(TFormSFTP &window, const QStringList &entryNames, const QString &caption)
{
    QAbstractItemView &view = *window.List().CurrentView();
    // The view's model must be a TVersionSortProxy; a dynamic_cast on a reference throws
    // std::bad_cast otherwise.
    const auto &proxy = dynamic_cast<const TVersionSortProxy &>(*view.model());
    view.clearSelection();
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const QModelIndex index = proxy.index(row, 0);
        const TSmall *small = proxy.SmallAt(index);
        // With a caption, rows match on their shown text; without one, they match on the entry's
        // name, and rows without an Entry are never selected. For example, an empty caption with
        // names {"a"} selects only the rows whose Entry->Name is "a".
        const bool wanted =
            caption.isEmpty()
                ? small->Entry && entryNames.contains(QString::fromStdString(small->Entry->Name))
                : index.data().toString() == caption;
        if (wanted)
            view.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

TAnsweredPicker &PickFolder(TFormSFTP &window, const std::filesystem::path &folder)
{
    // The window takes ownership of the picker; the returned reference stays valid only while the
    // window keeps it.
    auto picker = std::make_unique<TAnsweredPicker>(QString::fromStdString(folder.string()));
    TAnsweredPicker &kept = *picker;
    window.SetFolderPicker(std::move(picker));
    return kept;
}

} // namespace talvo::testing_support
