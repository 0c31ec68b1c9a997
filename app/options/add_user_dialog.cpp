/*
 * Builds the add-account dialog and drives its test. TestAccount checks the login and starts the
 * lookup, LookupEnded fills the server and starts the connection attempt, and TestEnded turns
 * "Ajouter" on only after a successful connection. Each callback carries a step number from
 * testSteps_ and a QPointer to the dialog, so an answer that arrives after the dialog is gone,
 * reopened or restarted is ignored. Every close goes through done and then MayClose, which checks
 * an accepted account or asks whether to quit.
 */
#include "options/add_user_dialog.h"

#include "options/options_tables.h"
#include "options/test_report.h"

#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"

#include "catalogue/catalogue_tables.h"
#include "translation/window_tables.h"
#include "translation/window_translator.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace talvo {

namespace {

// The one message of this dialog the catalogue does not hold.
constexpr char kMissingField[] = "Un champ obligatoire (login ou serveur) est manquant !";

} // namespace

// ask_ reads language_ through its lambda each time it is used, so message boxes follow later
// Retranslate calls.
TFAddUser::TFAddUser(TAddUserServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), services_(std::move(services)),
      ask_(ModalBoxes(this, [this] { return language_; })), windows_(new TInfoWindows(*this))
{
    setObjectName(QStringLiteral("FAddUser"));
    auto *form = new QFormLayout;
    login_ = AddField(*form, "Label1", "loginEdit", this);
    server_ = AddField(*form, "Label2", "serveurEdit", this);
    password_ = AddField(*form, "Label3", "mdpEdit", this);
    pin_ = AddField(*form, "Label4", "pinEdit", this);
    // The server is never typed: it comes from the lookup answer and is cleared at each test.
    server_->setEnabled(false);
    password_->setEchoMode(QLineEdit::Password);
    pin_->setEchoMode(QLineEdit::Password);
    pwdsaved_ = new QCheckBox(this);
    pwdsaved_->setObjectName(QStringLiteral("pwdsavedchb"));
    form->addRow(pwdsaved_);

    auto *buttons = new QHBoxLayout;
    QPushButton *test = AddButton(*buttons, "spSkinButton8", this);
    // The waiting window is fetched through windows_ at each attempt, so windows set later by
    // SetInfoWindows are the ones used.
    testSteps_ = std::make_unique<TConnectionTestSteps>(*this, *test, [this]() -> TFormEnCours & {
        return windows_->Waiting();
    });
    buttons->addStretch();
    add_ = AddButton(*buttons, "spSkinButtonAjouter", this);
    QPushButton *cancel = AddButton(*buttons, "spSkinButton2", this);
    connect(test, &QPushButton::clicked, this, &TFAddUser::TestAccount);
    connect(add_, &QPushButton::clicked, this, &TFAddUser::Accept);
    // Cancel also goes through done(2), so it passes MayClose and may ask whether to quit.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    Retranslate(Language::Francais);
}

TNewAccount TFAddUser::Account() const
{
    return {login_->text(), server_->text(), password_->text(), pin_->text(), pwdsaved_->isChecked()};
}

void TFAddUser::Retranslate(Language language)
{
    language_ = language;
    RetranslateWindow(*this, {&AddUserTable()}, language);
    windows_->Retranslate(language);
}

// A restore from minimised shows the dialog again as a spontaneous show: it
// is the same opening, so what was typed and the test's result stay.
void TFAddUser::showEvent(QShowEvent *event)
{
    // Only a show from the program, meaning a new opening, resets the fields. "Ajouter" stays off
    // until a test of this opening succeeds.
    if (!event->spontaneous()) {
        for (QLineEdit *edit : {login_, server_, password_, pin_})
            edit->clear();
        pwdsaved_->setChecked(false);
        add_->setEnabled(false);
        testSteps_->NextStep(); // a test still running from an earlier opening is dropped
    }
    QDialog::showEvent(event);
}

QString TFAddUser::Message(const char *key) const
{
    return MainTable().Message(QLatin1String(key), language_);
}

QString TFAddUser::SettingsMessage(const char *key) const
{
    return SettingsWindowTable().Message(QLatin1String(key), language_);
}

void TFAddUser::TestAccount()
{
    const QString login = login_->text();
    // The login is checked before any lookup: an empty login or one already used as an account
    // name shows an error and starts no test.
    if (login.isEmpty()) {
        ask_(TMessageKind::Error, Message("strsLoginNonRenseigne"), QMessageBox::Ok);
        return;
    }
    if (AccountNameTaken(*services_.accounts, login)) {
        ask_(TMessageKind::Error, Message("strsLoginExisteDeja"), QMessageBox::Ok);
        return;
    }
    // Clearing the server first means a lookup that fails or finds the account inactive leaves no
    // server, so Accept refuses.
    server_->clear();
    // Begin turns the test button off and returns the number that the lookup's answer must match.
    const int number = testSteps_->Begin();
    QPointer<TFAddUser> self(this);
    services_.lookup(login, [self, number](const LookupOutcome &outcome) {
        if (self)
            self->LookupEnded(number, outcome);
    });
}

void TFAddUser::LookupEnded(int testNumber, const LookupOutcome &outcome)
{
    // A stale answer is dropped here, for example after a reopening, a close or a newer test.
    if (!testSteps_->IsCurrent(testNumber))
        return;
    if (outcome.ShowsError())
        ask_(TMessageKind::Error, outcome.errorText, QMessageBox::Ok);
    // Any result other than Answered ends the test, after showing its error box when ShowsError is
    // true.
    if (outcome.result != LookupResult::Answered) {
        testSteps_->End();
        return;
    }
    server_->setText(services_.naming.Stored(outcome.server));
    // Active until the reply says otherwise.
    const QString state = AccountStateAfter(outcome, QStringLiteral("AC"));
    // An empty state ends the test without a box; any other state than "AC" shows the
    // inactive-account box first.
    if (state != QLatin1String("AC")) {
        if (!state.isEmpty())
            ask_(TMessageKind::Error, Message("strsCompteInactif"), QMessageBox::Ok);
        testSteps_->End();
        return;
    }
    // A lookup that answered without a usable server ends the test here, with no box.
    if (server_->text().isEmpty()) {
        testSteps_->End();
        return;
    }
    // The attempt gets a new number, so the lookup's number stops counting; true shows the waiting
    // window.
    const int attempt = testSteps_->StartAttempt(true);
    QPointer<TFAddUser> self(this);
    // Login and password are read again at this moment. oneAttempt keeps its default of true, so
    // the test makes a single attempt.
    services_.test({login_->text(), server_->text(), password_->text()}, [self, attempt](const TTestResult &result) {
        if (self)
            self->TestEnded(attempt, result);
    });
}

void TFAddUser::TestEnded(int testNumber, const TTestResult &result)
{
    if (!testSteps_->IsCurrent(testNumber))
        return;
    // End runs before any box, so the cursor and the test button are restored while the box is
    // shown.
    testSteps_->End();
    if (result.connected) {
        add_->setEnabled(true);
        ask_(TMessageKind::Information, Message("strsTestConnectionOK"), QMessageBox::Ok);
        return;
    }
    // The failure text is the catalogue message, a CRLF, then TestErrorText's line; the box offers
    // Ok and Cancel with Cancel as default, and receives the log lines.
    ReportFailedTest(*this, *windows_, ask_,
                     Message("strsTestConnectionEchec") + QStringLiteral("\r\n") + result.errorText,
                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, result.logLines);
}

void TFAddUser::Accept()
{
    // Accept checks only the login and the server; MayClose, called from done(1), checks the rest.
    // A missing field also turns "Ajouter" off, so a new test is needed.
    if (login_->text().isEmpty() || server_->text().isEmpty()) {
        ask_(TMessageKind::Error, QString::fromUtf8(kMissingField), QMessageBox::Ok);
        add_->setEnabled(false);
        return;
    }
    done(1);
}

bool TFAddUser::MayClose(int result)
{
    // For result 1, the rules are checked in this order, and the first one that fails shows its
    // box and keeps the dialog open.
    if (result == 1) {
        const TNewAccount account = Account();
        if (account.server.isEmpty() || account.password.isEmpty() || account.pin.isEmpty() ||
            account.login.isEmpty()) {
            ask_(TMessageKind::Error, Message("strsChampsVides"), QMessageBox::Ok);
            return false;
        }
        if (!LoginShapeValid(account.login)) {
            ask_(TMessageKind::Error, Message("strsLoginInvalide"), QMessageBox::Ok);
            return false;
        }
        // The login may have been edited since the test, which refuses it too.
        if (AccountNameTaken(*services_.accounts, account.login)) {
            ask_(TMessageKind::Error, Message("strsLoginExisteDeja"), QMessageBox::Ok);
            return false;
        }
        if (!NewAccountStorable(account)) {
            ask_(TMessageKind::Error, UnsupportedCharacterText(language_), QMessageBox::Ok);
            return false;
        }
        return true;
    }
    // Any other result closes freely when the main window has accounts. Otherwise only Ok to the
    // quit warning closes the dialog, and quitApplication runs before it closes.
    if (services_.mainWindowHasAccounts())
        return true;
    if (ask_(TMessageKind::Warning, SettingsMessage("strsConfirmQuitter"), QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return false;
    services_.quitApplication();
    return true;
}

void TFAddUser::done(int result)
{
    // A refused close leaves the fields and any running test as they were.
    if (!MayClose(result))
        return;
    testSteps_->End(); // a test still running is dropped with the dialog
    QDialog::done(result);
}

} // namespace talvo
