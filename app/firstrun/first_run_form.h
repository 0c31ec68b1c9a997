#pragma once
// The first-run wizard: the user's account (login, connection password, the
// server a lookup or the sign-up form finds) and the encryption PIN, a
// connection test, then "Continuer" writes them into the working settings
// and the per-user store. Its texts stay in French. Nothing in the program
// opens it; it is built whole so that a later version can.

#include "firstrun/sign_up_form.h"

#include "options/account_check.h"
#include "options/connection_test_steps.h"
#include "options/message_asker.h"

#include "config/config_document.h"
#include "edition/server_name.h"
#include "registry/registry_values.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace talvo {

struct TFirstRunServices {
    IXMLConfigType settings;
    std::shared_ptr<const TPourBaseDeRegistre> registry;
    // The lookup of a typed login, storing nothing, and one connection test.
    TLoginLookup lookup;
    TAccountTest test;
    ServerNaming naming;
    // The PIN the fields offer until the user types another.
    QString defaultPin;
    // The program's waiting window, shown while a connection test runs; the
    // user may close it before the test ends.
    std::function<TFormEnCours &()> waitingWindow;
    // The language of the message boxes' captions.
    std::function<Language()> language;
};

class TFormFirstRun : public QDialog {
    Q_OBJECT
public:
    // The mask a password field shows for a stored password.
    static constexpr char kPasswordMask[] = "XXXXXXXX";

    TFormFirstRun(TFirstRunServices services, TForm1 &signUp, QWidget *parent = nullptr);
    ~TFormFirstRun() override;

    void SetAskUser(TAskUser ask) { ask_ = std::move(ask); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *BuildAccountGroup();
    QGroupBox *BuildEncryptionGroup();
    QWidget *BuildSignUpPanel();
    void FillProductNames();
    void KeepTrimmed(QLineEdit &field);
    bool MayTypePin(const QLineEdit &pin);
    void OpenSignUp();
    void FillFromSignUp();

    // The connection test (first_run_test.cpp).
    void TestConnection();
    void LookupEnded(int testNumber, const LookupOutcome &outcome);
    void StartTest();
    void TestEnded(int testNumber, const TTestResult &result);

    // "Continuer" and "Plus tard" (first_run_finish.cpp).
    void Continue();
    bool StoreInSettings();
    bool StoreInRegistry();
    void Later();
    void Finish();
    QString TypedPassword() const;

    TFirstRunServices services_;
    TForm1 &signUp_;
    TAskUser ask_;
    QLineEdit *server_ = nullptr;
    QLineEdit *login_ = nullptr;
    QLineEdit *password_ = nullptr;
    QLineEdit *pin_ = nullptr;
    QLineEdit *pinConfirmation_ = nullptr;
    QLineEdit *reminder_ = nullptr;
    QWidget *signUpPanel_ = nullptr;
    bool closingAllowed_ = false;
    QString accountState_;
    std::unique_ptr<TConnectionTestSteps> testSteps_;
};

} // namespace talvo
