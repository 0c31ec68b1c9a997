// Saves a picture of the first-run wizard and of the sign-up form in one
// language (the wizard's texts stay French in every language):
//   talvo-firstrun-pictures <folder> <FRA|ENG|...>
// Run under a display (scripts/screenshots.sh uses a virtual one).
#include "firstrun/first_run_form.h"

#include "catalogue/global_messages.h"
#include "registry/secret_settings.h"
#include "widgets/widget_picture.h"
#include "translation/picture_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace talvo;

namespace {

// The context takes the built-in key and default SOCKS password from the secrets, and the
// remaining fields are left empty or default-constructed.
std::shared_ptr<const SettingsContext> Context(const SecretSettings &secrets)
{
    return std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr, ServerNaming()});
}

// A child line edit is found by object name and given its text. setText never produces key
// presses, so the key filters do not check these sample texts.
void Type(const QWidget &window, const char *field, const QString &text)
{
    window.findChild<QLineEdit *>(QLatin1String(field))->setText(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Arguments that do not form a picture run end the program with status 2 before any window is
    // built.
    const std::optional<TPictureRun> run = PictureRunFrom(QApplication::arguments(), "talvo-firstrun-pictures");
    if (!run)
        return 2;
    const auto &[folder, language, suffix] = *run;

    const SecretSettings secrets = SecretSettings::BuiltIn();
    // The per-user store writes to an ini file in a temporary folder, which is removed when the
    // program ends, so the run writes nothing outside it.
    const QTemporaryDir store;
    IXMLConfigType settings = NewConfig(Context(secrets));
    // The sign-up form and the wizard share this settings document, so what one writes the other
    // reads.
    TForm1 signUp({settings, {}, {}, {}});
    signUp.Retranslate(language);
    // The lookup, the connection test and the waiting window are left empty because taking the
    // picture starts no test. The PIN fields start with the built-in first-run PIN.
    TFormFirstRun wizard({settings,
                          std::make_shared<const TPourBaseDeRegistre>(
                              RegistryStore(store.filePath(QStringLiteral("registry.ini"))), secrets.Key()),
                          {},
                          {},
                          ServerNaming(),
                          secrets.defaultFirstRunPin,
                          {},
                          [language] { return language; }},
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
    // The sign-up picture is saved before saved is read, so it is taken even when the wizard's
    // picture failed. Status 1 then reports that either failed.
    saved = SaveWidgetPicture(signUp, folder + QStringLiteral("sign-up") + suffix) && saved;
    return saved ? 0 : 1;
}
