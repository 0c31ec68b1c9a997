// The accounts panel of the settings dialog.
#include "options/options_dialog.h"

#include "environment/shell_environment.h"
#include "translation/window_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <exception>

namespace talvo {

// Gives an address in the form services_.naming stores; both the settings' server and each
// account's server pass through it before the edit shows them.
QString TOptions::ShortServer(const QString &address) const
{
    return services_.naming.Stored(address);
}

// Rebuilds the list from the accounts document, so list entry i is user i of the document, then
// selects the document's active account.
void TOptions::FillAccounts()
{
    accounts_->clear();
    accounts_->addItems(AccountNames(*services_.accounts));
    accounts_->setCurrentIndex(services_.accounts->Get_Active());
}

// Fills both panels from the documents before each show. SocksType 0 means direct; 1 to 3 pick the
// proxy type entries in order, so a stored 2 selects index 1, SOCKS5.
void TOptions::LoadSettings()
{
    const TXMLConfMultType &document = *services_.accounts;
    accounts_->setEnabled(true);
    const int socksType = document.Get_SocksType();
    viaProxy_->setChecked(socksType != 0);
    direct_->setChecked(socksType == 0);
    // Called directly because setChecked emits toggled only on a change; with the radio buttons
    // already in the right state, the proxy rows would keep their old enabled state.
    ProxyChosen(socksType != 0);
    proxyServer_->setText(document.Get_SocksServer());
    proxyPort_->setValue(document.Get_SocksPort());
    proxyType_->setCurrentIndex(std::max(socksType - 1, 0));
    proxyAuth_->setChecked(document.Get_SocksAuth());
    AuthChosen();
    proxyUser_->setText(document.Get_SocksUserName());
    // The stored proxy password is shown behind a password edit only.
    proxyPassword_->setText(document.Get_SocksPassword());
    // A stored port other than 22, 80 or 443 leaves the list's current entry as it was, since
    // findText then gives -1.
    if (const int item = ports_->findText(QString::number(document.Get_Port())); item >= 0)
        ports_->setCurrentIndex(item);

    const TXMLConfigType &settings = *services_.settings;
    server_->setText(ShortServer(settings.Get_server()));
    // The edit gets the mask, not the password; TestAccount swaps an unchanged mask back for the
    // settings' stored password.
    password_->setText(QLatin1String(kPasswordMask));
    // The PIN edit shows its mask only when the settings hold a PIN, and stays empty otherwise.
    pin_->setText(settings.Get_motdepassecryptage().isEmpty() ? QString() : QLatin1String(kPinMask));

    // Refilled after the edits so the selection is the active account; pwdsaved_ is then read from
    // that same account only when Get_Active is a valid index.
    FillAccounts();
    const TXMLUsersType users = document.Get_Users();
    const int active = document.Get_Active();
    if (active >= 0 && active < users.Count())
        pwdsaved_->setChecked(users.Get_User(active).Get_PWDSaved());
    importConfig_->setChecked(document.Get_ImportConfig());
}

// The edits show the chosen account's server and its stored password and PIN, unmasked; an index
// outside the document changes nothing.
void TOptions::AccountChosen(int index)
{
    const TXMLUsersType users = services_.accounts->Get_Users();
    if (index < 0 || index >= users.Count())
        return;
    const TXMLUserType account = users.Get_User(index);
    server_->setText(ShortServer(account.Get_server()));
    password_->setText(account.Get_motdepasseserveur());
    pin_->setText(account.Get_motdepassecryptage());
    pwdsaved_->setChecked(account.Get_PWDSaved());
}

// Incomplete edits and characters the document cannot store each stop with an error box before the
// document is touched; the import choice and the save happen even when no valid account is
// selected.
void TOptions::SaveAccount()
{
    const TAccountEdits edits{server_->text(), password_->text(), pin_->text(), pwdsaved_->isChecked()};
    if (!EditsComplete(edits)) {
        ask_(TMessageKind::Error, Message("strsNotCompletUser"), QMessageBox::Ok);
        return;
    }
    if (!EditsStorable(edits)) {
        ask_(TMessageKind::Error, UnsupportedCharacterText(language_), QMessageBox::Ok);
        return;
    }
    try {
        const TXMLUsersType users = services_.accounts->Get_Users();
        if (const int index = accounts_->currentIndex(); index >= 0 && index < users.Count()) {
            TXMLUserType account = users.Get_User(index);
            SaveAccountEdits(account, edits);
        }
        services_.accounts->Set_ImportConfig(importConfig_->isChecked());
        services_.saveAccounts();
    } catch (const std::exception &) {
        // Not reported: a failed save leaves the dialog as it is.
    }
}

void TOptions::DeleteAccount()
{
    const int index = accounts_->currentIndex();
    if (index < 0) {
        ask_(TMessageKind::Error, Message("strsSelectionnezUser"), QMessageBox::Ok);
        return;
    }
    if (ask_(TMessageKind::Warning, Message("strsConfirmSUpprimer"), QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return;
    accounts_->removeItem(index);
    services_.accounts->Get_Users().Delete(index);
    // The last remaining entry becomes selected and active; with none left, count() - 1 is -1,
    // which clears the selection and is stored as the active index.
    accounts_->setCurrentIndex(accounts_->count() - 1);
    // Told with the removed index so the main window's list can drop the same entry.
    services_.mainAccountRemoved(index);
    services_.accounts->Set_Active(accounts_->currentIndex());
    services_.saveAccounts();
    services_.activateAccount();
}

// A cancelled add-account dialog returns no account and changes nothing; a throw from AddAccount
// or the save skips the list refresh and the main window's notice.
void TOptions::AddAccountClicked()
{
    const std::optional<TNewAccount> account = services_.askNewAccount();
    if (!account)
        return;
    try {
        AddAccount(*services_.accounts, *account);
        services_.saveAccounts();
    } catch (const std::exception &) {
        return; // the add-account dialog accepts only what can be stored
    }
    AccountAdded();
    services_.mainAccountAdded(account->login);
}

void TOptions::AccountAdded()
{
    FillAccounts();
    // Selection only: the document's active account is not changed here.
    accounts_->setCurrentIndex(accounts_->count() - 1);
}

// Ends any running connection test first, then empties the list and copies the active account into
// the working settings before closing with result 0.
void TOptions::CloseDialog()
{
    testSteps_->End();
    accounts_->clear();
    services_.activateAccount();
    done(0);
}

} // namespace talvo
