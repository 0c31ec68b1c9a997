// Saves a picture of each panel of the settings dialog and of the
// add-account dialog, over a sample accounts document, in one language:
//   talvo-dialog-pictures <folder> <FRA|ENG|...>
// Run under a display with a window manager (scripts/screenshots.sh uses a
// virtual one): it frames the add-account dialog and minimises it.
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "test_window_pictures.h"

#include "catalogue/global_messages.h"
#include "registry/secret_settings.h"
#include "widgets/widget_picture.h"
#include "translation/picture_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>

using namespace talvo;

namespace {

std::shared_ptr<const SettingsContext> Context()
{
    const SecretSettings secrets = SecretSettings::BuiltIn();
    return std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr, ServerNaming()});
}

void AddSample(TXMLConfMultType &accounts, const QString &login, const QString &server)
{
    TXMLUserType account = accounts.Get_Users().Add();
    account.Set_nom(login);
    account.Set_login(login);
    account.Set_server(server);
    account.Set_motdepasseserveur(QStringLiteral("exemple"));
    account.Set_motdepassecryptage(QStringLiteral("1234"));
}

// Bounds only: each wait ends when the window manager has done its part.
constexpr int kWindowManagerWaitMs = 5000;

void TypeAccount(TFAddUser &dialog)
{
    dialog.findChild<QLineEdit *>(QStringLiteral("loginEdit"))->setText(QStringLiteral("paul@exemple.fr"));
    dialog.findChild<QLineEdit *>(QStringLiteral("mdpEdit"))->setText(QStringLiteral("exemple"));
    dialog.findChild<QLineEdit *>(QStringLiteral("pinEdit"))->setText(QStringLiteral("1234"));
    dialog.findChild<QCheckBox *>(QStringLiteral("pwdsavedchb"))->setChecked(true);
}

// The dialog as the screen shows it, caption included, with an account typed
// in, once the window manager has minimised and restored it: what was typed
// stays. False, after a line on the error output, when it could not be done.
bool SaveRestoredAddAccount(TFAddUser &dialog, const QString &path)
{
    const auto failed = [](const char *why) {
        qWarning("talvo-dialog-pictures: %s", why);
        return false;
    };
    if (!ShowFramed(dialog))
        return failed("no window manager framed the add-account dialog");
    TypeAccount(dialog);
    const QWindow &window = *dialog.windowHandle();
    dialog.showMinimized();
    if (!QTest::qWaitFor([&] { return !window.isExposed(); }, kWindowManagerWaitMs))
        return failed("the window manager did not minimise the add-account dialog");
    dialog.showNormal();
    if (!QTest::qWaitFor([&] { return window.isExposed(); }, kWindowManagerWaitMs))
        return failed("the window manager did not restore the add-account dialog");
    if (!SaveFramedPicture(dialog, path))
        return failed("the restored add-account dialog was not pictured");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const std::optional<TPictureRun> run = PictureRunFrom(QApplication::arguments(), "talvo-dialog-pictures");
    if (!run)
        return 2;
    const auto &[folder, language, suffix] = *run;

    IXMLConfigType settings = NewConfig(Context());
    IXMLConfMultType accounts = NewConfMult(Context());
    AddSample(*accounts, QStringLiteral("jean@exemple.fr"), QStringLiteral("sftp12"));
    AddSample(*accounts, QStringLiteral("marie@exemple.fr"), QStringLiteral("sftp7"));
    accounts->Set_Active(0);
    settings->Set_motdepassecryptage(QStringLiteral("1234"));

    TOptions options({settings, accounts, [] {}, [] {}, [] { return std::nullopt; }, [](const QString &) {},
                      [](int) {}, ServerNaming(), {}, {}});
    options.Retranslate(language);
    options.LoadSettings();
    bool saved = SaveWidgetPicture(options, folder + QStringLiteral("settings-accounts") + suffix);
    options.findChild<QPushButton *>(QStringLiteral("spSkinXFormButton3"))->click();
    saved = SaveWidgetPicture(options, folder + QStringLiteral("settings-network") + suffix) && saved;
    options.hide();

    TFAddUser addUser({accounts, {}, {}, [] { return true; }, [] {}, ServerNaming()});
    addUser.Retranslate(language);
    saved = SaveRestoredAddAccount(addUser, folder + QStringLiteral("add-account") + suffix) && saved;
    addUser.hide();
    saved = SaveTestWindowPictures(settings, language, folder) && saved;
    return saved ? 0 : 1;
}
