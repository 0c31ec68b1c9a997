// The wizard's way out: "Continuer" checks the fields and writes the account
// and the PIN into the working settings and the per-user store; "Plus tard"
// leaves without writing. Nothing that fails here escapes the window.
#include "firstrun/first_run_form.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/global_messages.h"
#include "edition/edition_names.h"
#include "secrets/sealed_text.h"
#include "translation/window_tables.h"

#include <QLineEdit>

#include <exception>

namespace talvo {

QString TFormFirstRun::TypedPassword() const
{
    return password_->text() == QLatin1String(kPasswordMask) ? services_.settings->Get_motdepasseserveur()
                                                             : password_->text();
}

void TFormFirstRun::Continue()
{
    try {
        if (pin_->text().isEmpty() || login_->text().isEmpty() || server_->text().isEmpty() ||
            password_->text().isEmpty()) {
            ask_(TMessageKind::Error, Messages()->strsParametresManquants, QMessageBox::Ok);
            return;
        }
        // The password (a mask stands for the stored one) and the PIN are
        // kept sealed: a character outside Windows-1252 is refused first.
        if (!SealableText(password_->text()) || !SealableText(pin_->text())) {
            ask_(TMessageKind::Error, UnsupportedCharacterText(services_.language()), QMessageBox::Ok);
            return;
        }
        if (StoreInSettings() && StoreInRegistry())
            Finish();
    } catch (const std::exception &) {
        // No usable settings key: the user sees only the window's own messages.
    }
}

bool TFormFirstRun::StoreInSettings()
{
    TXMLConfigType &settings = *services_.settings;
    settings.Set_server(server_->text());
    settings.Set_login(login_->text());
    if (password_->text() != QLatin1String(kPasswordMask))
        settings.Set_motdepasseserveur(password_->text());
    if (!settings.Get_motdepassecryptage().isEmpty())
        return true;
    const auto messages = Messages();
    if (pin_->text().isEmpty())
        return false;
    if (pin_->text() != pinConfirmation_->text()) {
        ask_(TMessageKind::Error, messages->strsMotsDePasseDifferents, QMessageBox::Ok);
        return false;
    }
    const QString warning =
        FormatCatalogueText(messages->strsConfirmationMotDePasse, {QString::fromUtf8(BrandName)});
    if (ask_(TMessageKind::Warning, warning, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    settings.Set_motdepassecryptage(pin_->text());
    return true;
}

bool TFormFirstRun::StoreInRegistry()
{
    const TPourBaseDeRegistre &registry = *services_.registry;
    registry.WriteServeur(server_->text());
    registry.WriteUser(login_->text());
    if (const QString language = services_.settings->Get_langue(); !language.isEmpty())
        registry.WriteLangue(language);
    if (password_->text() != QLatin1String(kPasswordMask))
        registry.WritePassword(password_->text());
    const auto messages = Messages();
    if (pin_->text() != pinConfirmation_->text()) {
        ask_(TMessageKind::Error, messages->strsMotsDePasseDifferents, QMessageBox::Ok);
        return false;
    }
    if (pin_->text().isEmpty()) {
        ask_(TMessageKind::Error, messages->strsMotDePasseInvalide, QMessageBox::Ok);
        return false;
    }
    registry.WriteCrypt(pin_->text());
    return true;
}

void TFormFirstRun::Later()
{
    Finish();
}

void TFormFirstRun::Finish()
{
    closingAllowed_ = true;
    done(QDialog::Accepted);
}

} // namespace talvo
