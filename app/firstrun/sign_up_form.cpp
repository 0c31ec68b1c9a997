/*
 * Builds and runs the sign-up form. Submit checks the acceptance box and the typed fields,
 * disables input and posts the fields. ReplyArrived re-enables input and sorts the reply by
 * transport status, ApplyReply sorts it by the service's result, and StoreAccount writes a created
 * account into the settings. A QPointer in the reply callback drops a reply that arrives after the
 * form is destroyed. When the wizard opened the form, storing the account also emits
 * AccountCreatedForWizard before the form closes, and closing hides the form and clears the typed
 * password.
 */
#include "firstrun/sign_up_form.h"

#include "firstrun/firstrun_tables.h"
#include "firstrun/key_filters.h"

#include "catalogue/global_messages.h"
#include "datamodule/text_helpers.h"
#include "secrets/sealed_text.h"
#include "translation/web_page.h"
#include "translation/window_tables.h"
#include "translation/window_translator.h"
#include "widgets/form_helpers.h"
#include "widgets/talvo_label.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace talvo {
// The members are initialised in declaration order, so services_ exists before web_ reads its
// options. The captions' lambda reads language_ only when a box is shown, and by then Retranslate
// has set it.
TForm1::TForm1(TSignUpServices services, QWidget *parent)
    : QDialog(parent), services_(std::move(services)), ask_(ModalBoxes(this, [this] { return language_; })),
      web_(std::make_unique<WebClient>(services_.web))
{
    setObjectName(QStringLiteral("Form1"));
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("PanelSaisie"));
    auto *form = new QFormLayout(panel_);
    auto *intro = new QLabel(panel_);
    intro->setObjectName(QStringLiteral("LabelIntro"));
    form->addRow(intro);
    name_ = AddField(*form, "LabelNom", "nom", panel_);
    firstName_ = AddField(*form, "LabelPrenom", "prenom", panel_);
    email_ = AddField(*form, "LabelEmail", "email", panel_);
    telephone_ = AddField(*form, "LabelTel", "tel", panel_);
    password_ = AddField(*form, "LabelMdp1", "mdp1", panel_);
    password_->setEchoMode(QLineEdit::Password);
    new TKeyFilter(*password_, TKeySet::LettersAndDigits);

    auto *conditionsRow = new QHBoxLayout;
    accept_ = new QCheckBox(panel_);
    accept_->setObjectName(QStringLiteral("CheckAccepte"));
    auto *conditions = new TTalvoLabel(panel_);
    conditions->setObjectName(QStringLiteral("OnmoveLabel5"));
    conditions->setCursor(Qt::PointingHandCursor);
    conditions->SetOnMoveColor(Qt::darkBlue);
    conditions->SetOffMoveColor(Qt::blue);
    conditions->SetFontColor(Qt::blue);
    // Clicking the conditions label opens the page whose address the message catalogue holds.
    connect(conditions, &TTalvoLabel::Clicked, this, [] { OpenWebPage(Messages()->strsURLCondVente); });
    conditionsRow->addWidget(accept_);
    conditionsRow->addWidget(conditions);
    conditionsRow->addStretch();
    form->addRow(conditionsRow);

    auto *buttons = new QHBoxLayout;
    QPushButton *clear = AddButton(*buttons, "ButtonEffacer", this);
    // The clear button is hidden, yet it stays connected to ClearAll.
    clear->hide();
    buttons->addStretch();
    ok_ = AddButton(*buttons, "ButtonOK", this);
    QPushButton *close = AddButton(*buttons, "ButtonFermer", this);
    connect(ok_, &QPushButton::clicked, this, &TForm1::Submit);
    // Closing hides the form, which runs hideEvent and forgets the typed password.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(clear, &QPushButton::clicked, this, &TForm1::ClearAll);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addLayout(buttons);
    // The French texts are applied once every named child above exists. A later Retranslate call
    // replaces them and the message boxes' language.
    Retranslate(Language::Francais);
}

TForm1::~TForm1() = default;

void TForm1::Retranslate(Language language)
{
    language_ = language;
    RetranslateWindow(*this, {&SignUpTable()}, language);
}

void TForm1::OpenFromWizard()
{
    fromWizard_ = true;
    // ClearAll leaves the telephone field alone, so it is cleared here as well. show returns at
    // once without waiting for the user.
    ClearAll();
    telephone_->clear();
    show();
}

void TForm1::hideEvent(QHideEvent *event)
{
    // The typed password lives on only in the settings a success wrote.
    password_->clear();
    QDialog::hideEvent(event);
}

SignUpFields TForm1::Typed() const
{
    return {name_->text(), firstName_->text(), email_->text(), telephone_->text(), password_->text()};
}

void TForm1::Submit()
{
    const auto messages = Messages();
    if (!accept_->isChecked()) {
        ask_(TMessageKind::Error, messages->strsCondVente, QMessageBox::Ok);
        return;
    }
    // Acceptance is checked before the field rules, so an unticked box is reported even when the
    // fields are also wrong.
    switch (CheckSignUpInput(Typed())) {
    case SignUpInput::PasswordTooShort:
        ask_(TMessageKind::Error, messages->strsLongeurMin, QMessageBox::Ok);
        return;
    case SignUpInput::BadMail:
        ask_(TMessageKind::Error, messages->strsBadMail, QMessageBox::Ok);
        return;
    case SignUpInput::Acceptable:
        break;
    }
    // Input stays disabled until ReplyArrived, so a second post cannot start while one is pending.
    SetWorking(true);
    QPointer<TForm1> self(this);
    web_->PostForm(services_.signUpUrl, SignUpFormBody(Typed(), services_.applicationKey),
                   [self](const WebReply &reply) {
                       if (self)
                           self->ReplyArrived(reply);
                   });
}

void TForm1::ReplyArrived(const WebReply &reply)
{
    // Input is re-enabled first, so every status, failures included, leaves the form usable.
    SetWorking(false);
    const auto messages = Messages();
    switch (reply.status) {
    case WebReply::Status::TimedOut:
        ask_(TMessageKind::Error, messages->strsTempsDepasse, QMessageBox::Ok);
        return;
    case WebReply::Status::Failed:
        // A failure names the sign-up page's host in brackets after the message, as in "… [host]".
        ask_(TMessageKind::Error,
             messages->strsErreurConnectionImpossible + QStringLiteral(" [") +
                 UrlHost(services_.signUpUrl.toString()) + u']',
             QMessageBox::Ok);
        return;
    case WebReply::Status::Answered:
        ApplyReply(ReadSignUpReply(reply.text));
        return;
    }
}

void TForm1::ApplyReply(const SignUpOutcome &outcome)
{
    const auto messages = Messages();
    using Result = SignUpOutcome::Result;
    switch (outcome.result) {
    case Result::Malformed:
        ask_(TMessageKind::Error, messages->strsXMLMalForme + QStringLiteral(": ") + outcome.parserMessage,
             QMessageBox::Ok);
        // A malformed reply clears every field, the telephone included. A taken address or a
        // failed creation keeps the fields so the user can correct them.
        ClearAll();
        telephone_->clear();
        return;
    case Result::MailTaken:
        ask_(TMessageKind::Error, messages->strsMailDejaExiste, QMessageBox::Ok);
        return;
    case Result::CreationFailed:
        ask_(TMessageKind::Error, messages->strsCreationFail, QMessageBox::Ok);
        return;
    case Result::Created:
        StoreAccount(outcome);
        return;
    case Result::OtherError:
    // These two results close no box and show no message. The form stays open with its fields as
    // typed.
    case Result::NoText:
        return;
    }
}

void TForm1::StoreAccount(const SignUpOutcome &outcome)
{
    // The reply's password becomes the connection password and the PIN:
    // one that cannot be stored is refused before anything is written.
    if (outcome.password && !SealableText(*outcome.password)) {
        ask_(TMessageKind::Error, UnsupportedCharacterText(language_), QMessageBox::Ok);
        return;
    }
    // The reply's password, when present, becomes both the connection password and the PIN. The
    // login and the server are written only if the reply holds them.
    TXMLConfigType &settings = *services_.settings;
    try {
        if (outcome.login)
            settings.Set_login(*outcome.login);
        if (outcome.password) {
            settings.Set_motdepasseserveur(*outcome.password);
            settings.Set_motdepassecryptage(*outcome.password);
        }
        if (outcome.server)
            settings.Set_server(*outcome.server);
    } catch (const std::exception &) {
        return; // no usable settings key: nothing more is said, as for any other failure here
    }
    // No connection password in the settings means no success message, and the form stays open.
    if (settings.Get_motdepasseserveur().isEmpty())
        return;
    ask_(TMessageKind::Information, Messages()->strsCreationSucces, QMessageBox::Ok);
    if (fromWizard_)
        emit AccountCreatedForWizard();
    close();
}

void TForm1::SetWorking(bool working)
{
    // Disabling the panel locks every field and the acceptance box. The close button stays
    // enabled.
    panel_->setEnabled(!working);
    ok_->setEnabled(!working);
    if (working)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TForm1::ClearAll()
{
    // The telephone field is left alone here. OpenFromWizard and a malformed reply clear it
    // themselves.
    for (QLineEdit *field : {name_, firstName_, email_, password_})
        field->clear();
    accept_->setChecked(false);
}

} // namespace talvo
