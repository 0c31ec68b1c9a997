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

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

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
    const QStringList arguments = QApplication::arguments();
    const std::optional<Language> language = arguments.size() == 3 ? LanguageFromCode(arguments[2]) : std::nullopt;
    if (!language) {
        QTextStream(stderr) << "usage: talvo-dialog-pictures <folder> <FRA|ENG|ITA|ESP|DEU|NLD>\n";
        return 2;
    }
    UpdateStrings(*language);
    const QString folder = arguments[1] + u'/';
    // Named by the two-letter language ("fr", "en"), like the other pictures:
    // the first two letters of each language code are that code.
    const QString suffix = u'-' + LanguageCode(*language).left(2).toLower() + QStringLiteral(".png");

    IXMLConfigType settings = NewConfig(Context());
    IXMLConfMultType accounts = NewConfMult(Context());
    AddSample(*accounts, QStringLiteral("jean@exemple.fr"), QStringLiteral("sftp12"));
    AddSample(*accounts, QStringLiteral("marie@exemple.fr"), QStringLiteral("sftp7"));
    accounts->Set_Active(0);
    settings->Set_motdepassecryptage(QStringLiteral("1234"));

    TOptions options({settings, accounts, [] {}, [] {}, [] { return std::nullopt; }, [](const QString &) {},
                      [](int) {}, ServerNaming(), {}, {}});
    options.Retranslate(*language);
    options.LoadSettings();
    bool saved = SaveWidgetPicture(options, folder + QStringLiteral("settings-accounts") + suffix);
    options.findChild<QPushButton *>(QStringLiteral("spSkinXFormButton3"))->click();
    saved = SaveWidgetPicture(options, folder + QStringLiteral("settings-network") + suffix) && saved;
    options.hide();

    TFAddUser addUser({accounts, {}, {}, [] { return true; }, [] {}, ServerNaming()});
    addUser.Retranslate(*language);
    addUser.show();
    addUser.findChild<QLineEdit *>(QStringLiteral("loginEdit"))->setText(QStringLiteral("paul@exemple.fr"));
    saved = SaveWidgetPicture(addUser, folder + QStringLiteral("add-account") + suffix) && saved;
    addUser.hide();
    saved = SaveTestWindowPictures(settings, *language, folder) && saved;
    return saved ? 0 : 1;
}
