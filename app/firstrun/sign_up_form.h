#pragma once
// The sign-up form: opens an account at the service from what the user
// types, and on success puts the new account into the working settings.
// Only the first-run wizard opens it. The typed password goes into the post
// and, on success, the settings; the form forgets it once hidden and never
// logs it.

#include "options/message_asker.h"

#include "catalogue/language.h"
#include "config/config_document.h"
#include "lookup/sign_up.h"
#include "lookup/web_client.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace talvo {

struct TSignUpServices {
    IXMLConfigType settings;
    // The sign-up page and the key that identifies the program to it.
    QUrl signUpUrl;
    QString applicationKey;
    WebClientOptions web;
};

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(TSignUpServices services, QWidget *parent = nullptr);
    ~TForm1() override;

    void Retranslate(Language language);
    void SetAskUser(TAskUser ask) { ask_ = std::move(ask); }
    // The wizard's sign-up button: the fields are cleared and the form shown
    // without waiting; a success then fills the wizard.
    void OpenFromWizard();

signals:
    // An account was created while the wizard had opened the form.
    void AccountCreatedForWizard();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void Submit();
    void ReplyArrived(const WebReply &reply);
    void ApplyReply(const SignUpOutcome &outcome);
    void StoreAccount(const SignUpOutcome &outcome);
    void SetWorking(bool working);
    void ClearAll();
    SignUpFields Typed() const;

    TSignUpServices services_;
    TAskUser ask_;
    Language language_ = Language::Francais;
    std::unique_ptr<WebClient> web_;
    bool fromWizard_ = false;
    QWidget *panel_;
    QLineEdit *name_;
    QLineEdit *firstName_;
    QLineEdit *email_;
    QLineEdit *telephone_;
    QLineEdit *password_;
    QCheckBox *accept_;
    QPushButton *ok_;
};

} // namespace talvo
