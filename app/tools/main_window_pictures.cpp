// Saves pictures of the main window connected to the test peers, browsing a
// folder with dated versions, of the settings dialog opened from it and of
// the connection password form.
// scripts/screenshots.sh runs it on a virtual display over the throwaway
// configuration that talvo-test-peers writes (XDG_CONFIG_HOME set to its
// "config" folder):
//
//   talvo-main-window-pictures PROGRAM_FOLDER PICTURE_FOLDER SUFFIX
#include "options/options_dialog.h"
#include "shell/password_form.h"
#include "browse/version_list_view.h"
#include "shell/account_panel.h"
#include "shell/datas_services.h"
#include "shell/form_sftp.h"

#include "datamodule/datas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace talvo;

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

void Save(QWidget &window, const QDir &folder, const QString &name)
{
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path))
        Fail(QStringLiteral("cannot write ") + path);
    QTextStream(stdout) << path << '\n';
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
    DataModuleEnvironment dataEnvironment = SystemDataModuleEnvironment(programFolder, [](const QString &) {
        return false;
    });
    const TProgramFolders folders{dataEnvironment.besideProgramFolder, dataEnvironment.userDataFolder,
                                  privateTemp.path()};
    TDatas datas(std::move(dataEnvironment));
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
