// The main window's account commands: the settings dialog, "Ajouter un
// compte", the first account asked for at a show without a PIN, and the
// main account list kept in step with the dialogs' changes.
#include "shell/form_sftp.h"

#include "options/account_tester.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"

#include "session/session_settings.h"
#include "widgets/window_opener.h"

#include <QComboBox>

#include <exception>

namespace talvo {

// Each dialog keeps one tester: a new test of that dialog leaves the one it
// replaces to end on its own, so the window never waits for it. Each test's
// log speaks the language of its start.
TAccountTest TFormSFTP::TestService(std::unique_ptr<TAccountTester> &tester)
{
    auto session = [this] {
        TSessionContext context = environment_.sessionContext();
        context.settings = SessionSettingsFrom(*environment_.settings);
        return context;
    };
    tester = std::make_unique<TAccountTester>(session, Lang());
    return [this, running = tester.get()](const TTestRequest &request,
                                          std::function<void(const TTestResult &)> done) {
        running->SetLang(Lang());
        running->Start(request, std::move(done));
    };
}

void TFormSFTP::BuildAccountDialogs()
{
    const ServerNaming naming = environment_.settings->ServerNames();
    // Each dialog looks logins up on its own: one's lookup never drops the other's.
    TAddUserServices addUserServices{environment_.accounts, environment_.newLoginLookup(),
                                     TestService(addUserTester_), [this] { return accounts_->count() > 0; },
                                     [this] { EndProgram(); }, naming};
    // The add-account dialog stands above the window that opens it (this one
    // or the settings dialog); modal for the whole program, it leaves the
    // settings dialog no "Ajouter" of its own to run meanwhile.
    addUser_ = std::make_unique<TFAddUser>(std::move(addUserServices), this);
    addUser_->setWindowModality(Qt::ApplicationModal);
    options_ = std::make_unique<TOptions>(TOptionsServices{
        environment_.settings, environment_.accounts, environment_.saveAccounts,
        [this] { ActivateDialogsAccount(); }, [this] { return AskNewAccount(); },
        [this](const QString &) { FillAccounts(); }, [this](int index) { accounts_->removeItem(index); }, naming,
        environment_.newLoginLookup(), TestService(optionsTester_)});
    options_->SetDocumentPaths(environment_.accountsFile, environment_.settingsFile);
    // One waiting window and one log window for the whole program, each
    // shown above the window whose test it serves.
    addUser_->SetInfoWindows(*infoWindows_);
    options_->SetInfoWindows(*infoWindows_);
}

std::optional<TNewAccount> TFormSFTP::AskNewAccount()
{
    // The settings dialog waits for the answer, and is in front again with it.
    PlaceAbove(*addUser_, *options_);
    if (addUser_->exec() != 1)
        return std::nullopt;
    return addUser_->Account();
}

// Writes the dialog's account into the document, unsaved. The dialog accepts
// only secrets that can be stored; without a usable settings key none can,
// and the account is not added.
bool TFormSFTP::StoreNewAccount()
{
    try {
        AddAccount(*environment_.accounts, addUser_->Account());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TFormSFTP::ActivateDialogsAccount()
{
    environment_.activateAccount();
    accounts_->setCurrentIndex(environment_.accounts->Get_Active());
}

void TFormSFTP::SettingsCommand()
{
    if (!MayShowHidden())
        return;
    if (connected_)
        ConnectCommand();
    options_->LoadSettings();
    PlaceAbove(*options_, *this);
    ShowInFront(*options_);
}

// show(), not open(): open() would make the dialog modal for this window only.
void TFormSFTP::OpenAddUser(void (TFormSFTP::*answered)(int))
{
    connect(addUser_.get(), &QDialog::finished, this, answered, Qt::SingleShotConnection);
    PlaceAbove(*addUser_, *this);
    addUser_->show();
}

void TFormSFTP::AddAccountCommand()
{
    // A second opening would answer one "Ajouter" twice.
    if (addUser_->isVisible()) {
        ShowInFront(*addUser_);
        return;
    }
    OpenAddUser(&TFormSFTP::AccountAdded);
}

void TFormSFTP::AccountAdded(int result)
{
    if (result != 1 || !StoreNewAccount())
        return;
    environment_.saveAccounts();
    options_->AccountAdded();
    FillAccounts(); // the active account stays selected
}

// Without a PIN nothing can be restored: the user adds an account or the
// program ends (the dialog asks first, the main list being empty).
void TFormSFTP::AskFirstAccount()
{
    if (!environment_.settings->Get_motdepassecryptage().isEmpty() || addUser_->isVisible())
        return;
    accounts_->clear();
    OpenAddUser(&TFormSFTP::FirstAccountAnswered);
}

void TFormSFTP::FirstAccountAnswered(int result)
{
    if (result != 1) {
        EndProgram();
        return;
    }
    // The new account is the document's last; it becomes the active one, and
    // that is saved too, or the next start would ask again. Accounts without
    // a PIN stay in the document and in the list.
    if (!StoreNewAccount())
        return;
    environment_.accounts->Set_Active(environment_.accounts->Get_Users().Count() - 1);
    environment_.saveAccounts();
    options_->AccountAdded();
    FillAccounts();
    environment_.activateAccount();
}

} // namespace talvo
