#pragma once
// The add-account dialog: login, connection password and PIN typed by the
// user, the server found by the lookup of that login, a connection test, and
// only then "Ajouter". Modal results: 1 an account was accepted, 2 none.
// Leaving it without an account while the main window has none asks whether
// to quit the program. Each opening starts empty; minimised and restored, it
// keeps what was typed.

#include "options/account_check.h"
#include "options/account_rules.h"
#include "options/connection_test_steps.h"
#include "options/message_asker.h"

#include "catalogue/language.h"
#include "edition/server_name.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace talvo {

class TInfoWindows;

struct TAddUserServices {
    IXMLConfMultType accounts;
    TLoginLookup lookup;
    TAccountTest test;
    std::function<bool()> mainWindowHasAccounts;
    std::function<void()> quitApplication;
    // Cuts the server found to the short name the account stores.
    ServerNaming naming;
};

class TFAddUser : public QDialog {
    Q_OBJECT
public:
    TFAddUser(TAddUserServices services, QWidget *parent = nullptr);

    // The accepted account, read from the fields.
    TNewAccount Account() const;
    void Retranslate(Language language);
    void SetAskUser(TAskUser ask) { ask_ = std::move(ask); }
    // The program's waiting and log windows in place of the dialog's own.
    void SetInfoWindows(TInfoWindows &windows) { windows_ = &windows; }
    TInfoWindows &InfoWindows() const { return *windows_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void TestAccount();
    void LookupEnded(int testNumber, const LookupOutcome &outcome);
    void TestEnded(int testNumber, const TTestResult &result);
    void Accept();
    // Whether the dialog may close with `result`; says why not.
    bool MayClose(int result);
    QString Message(const char *key) const;
    QString SettingsMessage(const char *key) const;

    TAddUserServices services_;
    TAskUser ask_;
    Language language_ = Language::Francais;
    QLineEdit *login_;
    QLineEdit *server_;
    QLineEdit *password_;
    QLineEdit *pin_;
    QCheckBox *pwdsaved_;
    QPushButton *add_;
    TInfoWindows *windows_;
    std::unique_ptr<TConnectionTestSteps> testSteps_;
};

} // namespace talvo
