// Saves a picture of each panel of the settings dialog and of the
// add-account dialog, over a sample accounts document, in one language:
//   talvo-dialog-pictures <folder> <FRA|ENG|...>
// Run under a display (scripts/screenshots.sh uses a virtual one).
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "test_window_pictures.h"

#include "catalogue/global_messages.h"
#include "registry/secret_settings.h"
#include "widgets/widget_picture.h"
#include "translation/picture_run.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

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
    addUser.show();
    addUser.findChild<QLineEdit *>(QStringLiteral("loginEdit"))->setText(QStringLiteral("paul@exemple.fr"));
    saved = SaveWidgetPicture(addUser, folder + QStringLiteral("add-account") + suffix) && saved;
    addUser.hide();
    saved = SaveTestWindowPictures(settings, language, folder) && saved;
    return saved ? 0 : 1;
}
