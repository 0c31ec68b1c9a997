// Saves pictures of the main window connected to the test peers, browsing a
// folder with dated versions, with the list's menu as the Menu key opens it
// on a version, of the settings dialog opened from it, of
// the connection password form, and of the progress window with its caption
// while two files dropped on the online disk are sent (the caption is drawn
// by the window manager: run it with one to have it in the picture).
// scripts/screenshots.sh runs it on a virtual display over the throwaway
// configuration that talvo-test-peers writes (XDG_CONFIG_HOME set to its
// "config" folder):
//
//   talvo-main-window-pictures PROGRAM_FOLDER PICTURE_FOLDER SUFFIX
#include "browse/version_list_view.h"
#include "list_drop.h"
#include "options/options_dialog.h"
#include "shell/account_panel.h"
#include "shell/datas_services.h"
#include "shell/form_sftp.h"
#include "shell/password_form.h"

#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"

#include "catalogue/global_messages.h"
#include "datamodule/datas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited listing.
constexpr int kListingWaitMs = 60000;

// The folders opened from the account root down to one with versions.
const QStringList kFolderPath{QStringLiteral("Documents"), QStringLiteral("c"), QStringLiteral("users"),
                              QStringLiteral("jean"), QStringLiteral("photos été")};

void Fail(const QString &why)
{
    qFatal("talvo-main-window-pictures: %s", qPrintable(why));
}

void WaitForListing(QSignalSpy &shown)
{
    if (!shown.wait(kListingWaitMs))
        Fail(QStringLiteral("no listing came"));
}

void WaitForPanel(QSignalSpy &shown)
{
    if (shown.isEmpty() && !shown.wait(kListingWaitMs))
        Fail(QStringLiteral("the account panel showed no reading"));
}

// Double-clicks the list row whose first column reads `name`, any case.
void OpenRow(TFormSFTP &window, const QString &name)
{
    QAbstractItemView &view = *window.List().CurrentView();
    const QAbstractItemModel &model = *view.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QPoint place = view.visualRect(model.index(row, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, place);
        return;
    }
    Fail(QStringLiteral("no row ") + name);
}

QString SavePath(const QDir &folder, const QString &name)
{
    return folder.filePath(name + QStringLiteral(".png"));
}

void Save(QWidget &window, const QDir &folder, const QString &name)
{
    QApplication::processEvents();
    const QString path = SavePath(folder, name);
    if (!window.grab().save(path))
        Fail(QStringLiteral("cannot write ") + path);
    QTextStream(stdout) << path << '\n';
}

// The screen's part under `area`, the window manager's drawing included.
void SaveScreenArea(const QWidget &window, const QRect &area, const QDir &folder, const QString &name)
{
    const QString path = SavePath(folder, name);
    if (!window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path))
        Fail(QStringLiteral("cannot write ") + path);
    QTextStream(stdout) << path << '\n';
}

// Long enough for the window manager to draw a pop-up menu.
constexpr int kMenuDrawnMs = 300;

// The window with the list's menu as the Menu key opens it on the first
// version, its first choosable item active.
void SaveListMenu(TFormSFTP &window, const QDir &folder, const QString &name)
{
    QAbstractItemView &view = *window.List().CurrentView();
    view.setFocus();
    view.setCurrentIndex(view.model()->index(1, 0)); // below the parent folder's row
    // The window system turns the Menu key into this request on the focused view.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), view.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&view, &request);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        Fail(QStringLiteral("the Menu key opened no menu"));
    QTest::qWait(kMenuDrawnMs);
    SaveScreenArea(window, window.frameGeometry().united(menu->geometry()), folder, name);
    menu->close();
}

// Files of this size go out at this speed for a few seconds each.
constexpr int kUploadKiB = 256;
constexpr int kUploadSpeedKiB = 48;
// Long enough for the window manager to frame and draw a new window.
constexpr int kDrawnMs = 1500;
// And to draw a new caption.
constexpr int kCaptionDrawnMs = 200;

QStringList MakeUploadFiles(const QTemporaryDir &folder)
{
    QStringList paths;
    for (const char *name : {"rapport annuel.pdf", "photos.zip"}) {
        const QString path = folder.filePath(QLatin1String(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            Fail(QStringLiteral("cannot write ") + path);
        // Random bytes: the session's compression would make light of any others.
        QByteArray bytes(kUploadKiB * 1024, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                              bytes.size() / qsizetype(sizeof(quint32)));
        file.write(bytes);
        paths << path;
    }
    return paths;
}

// The progress window as the screen shows it, its frame and caption included,
// once a transfer's figures are in the caption.
void SaveDuringUpload(TFormSFTP &window, const QDir &folder, const QString &name)
{
    QSignalSpy shown(&window, &TFormSFTP::ListingShown);
    OpenRow(window, Messages()->strsPartage);
    WaitForListing(shown);
    QTemporaryDir files;
    TFormProgressSFTP &progress = window.JobDialogs().Progress();
    // Below the rows: into the shown folder.
    if (!DropOnList(window, EmptyPlace(window), MakeUploadFiles(files)))
        Fail(QStringLiteral("the list took no drop"));
    QTest::qWait(kDrawnMs);
    const QString figures = Messages()->strsBaseCaption + QStringLiteral(": ");
    const auto showsFigures = [&] {
        return progress.isVisible() && progress.windowTitle().startsWith(figures);
    };
    if (!QTest::qWaitFor(showsFigures, kListingWaitMs))
        Fail(QStringLiteral("the upload showed no progress in the caption"));
    QTest::qWait(kCaptionDrawnMs);
    if (!progress.isVisible())
        Fail(QStringLiteral("the upload ended before its picture"));
    SaveScreenArea(progress, progress.frameGeometry(), folder, name);
    WaitForListing(shown);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 4) {
        QTextStream(stderr) << "usage: talvo-main-window-pictures PROGRAM_FOLDER PICTURE_FOLDER SUFFIX\n";
        return 2;
    }
    QTemporaryDir privateTemp;
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    const QString suffix = QString::fromLocal8Bit(argv[3]);
    DataModuleEnvironment dataEnvironment =
        SystemDataModuleEnvironment(programFolder, [](const QString &) { return false; });
    const TProgramFolders folders{dataEnvironment.besideProgramFolder, dataEnvironment.userDataFolder,
                                  privateTemp.path()};
    TDatas datas(std::move(dataEnvironment));
    // Slow enough for the upload's progress to be seen.
    datas.XMLConfig()->Set_MaxUpload(kUploadSpeedKiB);
    TFormSFTP window(DatasEnvironment(datas, folders), {QStringLiteral("explorer")});
    window.show();

    QSignalSpy shown(&window, &TFormSFTP::ListingShown);
    QSignalSpy renewalDate(&window.AccountPanel(), &TAccountPanel::RenewalDateShown);
    QSignalSpy quota(&window.AccountPanel(), &TAccountPanel::QuotaShown);
    window.ConnectCommand();
    WaitForListing(shown);
    for (const QString &folder : kFolderPath) {
        OpenRow(window, folder);
        WaitForListing(shown);
    }
    // The account panel's readings run beside the browsing.
    WaitForPanel(renewalDate);
    WaitForPanel(quota);
    Save(window, pictures, QStringLiteral("main-window-") + suffix);
    SaveListMenu(window, pictures, QStringLiteral("list-menu-") + suffix);

    // Back to the account root, where the online disk is.
    for (qsizetype level = 0; level < kFolderPath.size(); ++level) {
        OpenRow(window, Messages()->strsDossierParent);
        WaitForListing(shown);
    }
    SaveDuringUpload(window, pictures, QStringLiteral("progress-window-upload-") + suffix);

    // The settings command ends the connection first.

    window.SettingsCommand();
    Save(window.OptionsDialog(), pictures, QStringLiteral("main-window-settings-") + suffix);
    window.OptionsDialog().hide();

    // The connection password form, as the connect command shows it when no
    // password is saved.
    window.PasswordForm().show();
    Save(window.PasswordForm(), pictures, QStringLiteral("password-form-") + suffix);
    window.PasswordForm().hide();
    window.QuitCommand();
    return 0;
}
