// Saves a picture of the first-run wizard and of the sign-up form in one
// language (the wizard's texts stay French in every language):
//   talvo-firstrun-pictures <folder> <FRA|ENG|...>
// Run under a display (scripts/screenshots.sh uses a virtual one).
#include "firstrun/first_run_form.h"

#include "catalogue/global_messages.h"
#include "registry/secret_settings.h"
#include "widgets/widget_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

using namespace talvo;

namespace {

std::shared_ptr<const SettingsContext> Context(const SecretSettings &secrets)
{
    return std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr, ServerNaming()});
}

void Type(const QWidget &window, const char *field, const QString &text)
{
    window.findChild<QLineEdit *>(QLatin1String(field))->setText(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const std::optional<Language> language = arguments.size() == 3 ? LanguageFromCode(arguments[2]) : std::nullopt;
    if (!language) {
        QTextStream(stderr) << "usage: talvo-firstrun-pictures <folder> <FRA|ENG|ITA|ESP|DEU|NLD>\n";
        return 2;
    }
    UpdateStrings(*language);
    const QString folder = arguments[1] + u'/';
    const QString suffix = u'-' + LanguageCode(*language).left(2).toLower() + QStringLiteral(".png");

    const SecretSettings secrets = SecretSettings::BuiltIn();
    const QTemporaryDir store;
    IXMLConfigType settings = NewConfig(Context(secrets));
    TForm1 signUp({settings, {}, {}, {}});
    signUp.Retranslate(*language);
    TFormFirstRun wizard({settings,
                          std::make_shared<const TPourBaseDeRegistre>(
                              RegistryStore(store.filePath(QStringLiteral("registry.ini"))), secrets.Key()),
                          {},
                          {},
                          ServerNaming(),
                          secrets.defaultFirstRunPin,
                          {},
                          [language] { return *language; }},
                         signUp);
    Type(wizard, "EditLogin", QStringLiteral("123456@7"));
    Type(wizard, "EditPassword", QStringLiteral("exemple"));
    bool saved = SaveWidgetPicture(wizard, folder + QStringLiteral("wizard") + suffix);
    wizard.hide();

    Type(signUp, "nom", QStringLiteral("Dupont"));
    Type(signUp, "prenom", QStringLiteral("Jean"));
    Type(signUp, "email", QStringLiteral("jean@exemple.fr"));
    Type(signUp, "tel", QStringLiteral("01 02 03 04 05"));
    Type(signUp, "mdp1", QStringLiteral("exemple1"));
    signUp.findChild<QCheckBox *>(QStringLiteral("CheckAccepte"))->setChecked(true);
    saved = SaveWidgetPicture(signUp, folder + QStringLiteral("sign-up") + suffix) && saved;
    return saved ? 0 : 1;
}
