/*
 * Builds the first-run wizard as one column: the account group, the encryption group and the
 * sign-up panel, with "Plus tard" and "Continuer" below. Key filters and trimming hold the fields
 * to their character sets as the user types, and the sign-up form's signal refills the fields from
 * the settings. The texts come from the French table first, and the product names then go into
 * their "%s" places. Escape and close events are ignored until Finish sets closingAllowed_, and
 * the window flags give the title bar no close button.
 */
#include "firstrun/first_run_form.h"

#include "firstrun/firstrun_tables.h"
#include "firstrun/key_filters.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/global_messages.h"
#include "edition/edition_names.h"
#include "translation/captions.h"
#include "translation/window_translator.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {
namespace {

// Auto-default is turned off so that pressing Enter in a field does not click one of the dialog's
// buttons.
QPushButton *Button(const char *name, QWidget *parent)
{
    auto *button = Named(new QPushButton(parent), name);
    button->setAutoDefault(false);
    return button;
}

// Fills the "%s" of a label's text in place.
void FillText(QLabel &label, const QStringList &arguments)
{
    label.setText(FormatCatalogueText(label.text(), arguments));
}

} // namespace

// Qt::CustomizeWindowHint with only Qt::WindowTitleHint keeps the title bar but drops its system
// buttons, so reject and closeEvent are the only other ways out.
TFormFirstRun::TFormFirstRun(TFirstRunServices services, TForm1 &signUp, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), services_(std::move(services)),
      signUp_(signUp), ask_(ModalBoxes(this, services_.language))
{
    setObjectName(QStringLiteral("FormFirstRun"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Named(new QLabel(this), "LabelBienvenue"));
    auto *thanks = Named(new QLabel(this), "LabelMerci");
    thanks->setWordWrap(true);
    layout->addWidget(thanks);
    layout->addWidget(BuildAccountGroup());
    layout->addWidget(BuildEncryptionGroup());
    layout->addWidget(BuildSignUpPanel());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *later = Button("ButtonPlusTard", this);
    QPushButton *next = Button("ButtonContinuer", this);
    buttons->addWidget(later);
    buttons->addWidget(next);
    layout->addLayout(buttons);
    connect(later, &QPushButton::clicked, this, &TFormFirstRun::Later);
    connect(next, &QPushButton::clicked, this, &TFormFirstRun::Continue);
    // The sign-up form emits this only when the wizard opened it, so an account created elsewhere
    // does not touch these fields.
    connect(&signUp_, &TForm1::AccountCreatedForWizard, this, &TFormFirstRun::FillFromSignUp);

    // The table's French texts must be set before FillProductNames formats them. Swapping the two
    // calls would format the empty designer texts and leave the "%s" places in the table's texts.
    // The wizard is French whatever services_.language returns.
    RetranslateWindow(*this, {&FirstRunTable()}, Language::Francais);
    FillProductNames();
}

TFormFirstRun::~TFormFirstRun() = default;

QGroupBox *TFormFirstRun::BuildAccountGroup()
{
    auto *group = Named(new QGroupBox(this), "GroupCompte");
    auto *form = new QFormLayout(group);
    server_ = AddField(*form, "LabelServeur", "EditServeur", group);
    // The server row stays hidden. The lookup in TestConnection or FillFromSignUp fills it.
    form->setRowVisible(server_, false);
    login_ = AddField(*form, "LabelLogin", "EditLogin", group);
    password_ = AddField(*form, "LabelPassword", "EditPassword", group);
    password_->setEchoMode(QLineEdit::Password);
    // Each filter takes its field as QObject parent, so the field deletes it and no pointer is
    // kept.
    new TKeyFilter(*login_, TKeySet::LoginCharacters);
    new TKeyFilter(*password_, TKeySet::LettersAndDigits);
    KeepTrimmed(*server_);
    KeepTrimmed(*login_);
    QPushButton *test = Button("ButtonTester", group);
    // The test steps drive the test button and the waiting window, and number each test so that a
    // late answer can be recognised and dropped.
    testSteps_ = std::make_unique<TConnectionTestSteps>(*this, *test, services_.waitingWindow);
    form->addRow(test);
    connect(test, &QPushButton::clicked, this, &TFormFirstRun::TestConnection);
    return group;
}

QGroupBox *TFormFirstRun::BuildEncryptionGroup()
{
    auto *group = Named(new QGroupBox(this), "GroupCryptage");
    auto *form = new QFormLayout(group);
    pin_ = AddField(*form, "LabelPin1", "EditPin1", group);
    pinConfirmation_ = AddField(*form, "LabelPin2", "EditPin2", group);
    reminder_ = AddField(*form, "LabelPenseBete", "EditPenseBete", group);
    // Both PIN fields start with the default PIN. Their filter first asks MayTypePin, then applies
    // the letters-and-digits set.
    for (QLineEdit *pin : {pin_, pinConfirmation_}) {
        pin->setEchoMode(QLineEdit::Password);
        pin->setText(services_.defaultPin);
        new TKeyFilter(*pin, TKeySet::LettersAndDigits, [this, pin] { return MayTypePin(*pin); });
    }
    new TKeyFilter(*reminder_, TKeySet::LettersDigitsAndSpace);
    // Kept from the first version of the window: hidden and without effect.
    auto *unused = Named(new QCheckBox(group), "CheckBox1");
    unused->setEnabled(false);
    unused->hide();
    return group;
}

QWidget *TFormFirstRun::BuildSignUpPanel()
{
    signUpPanel_ = Named(new QWidget(this), "PanelInscription");
    auto *row = new QHBoxLayout(signUpPanel_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Named(new QLabel(signUpPanel_), "LabelPasDeCompte"));
    QPushButton *signUp = Button("ButtonInscription", signUpPanel_);
    row->addWidget(signUp);
    row->addStretch();
    connect(signUp, &QPushButton::clicked, this, &TFormFirstRun::OpenSignUp);
    return signUpPanel_;
}

void TFormFirstRun::FillProductNames()
{
    const QString explorer = QString::fromUtf8(ExplorerName);
    setWindowTitle(FormatCatalogueText(windowTitle(), {explorer}));
    // The widgets are found by the object names the builders gave them, which is why this runs
    // after they exist.
    auto &group = *findChild<QGroupBox *>(QStringLiteral("GroupCompte"));
    group.setTitle(FormatCatalogueText(group.title(), {QString::fromUtf8(BrandName)}));
    FillText(*findChild<QLabel *>(QStringLiteral("LabelBienvenue")),
             {explorer, QString::fromUtf8(kExplorerVersion)});
    FillText(*findChild<QLabel *>(QStringLiteral("LabelMerci")), {explorer});
}

void TFormFirstRun::KeepTrimmed(QLineEdit &field)
{
    // The handler writes the trimmed text back, and setText fires textChanged once more. On that
    // second pass the text is already trimmed, so it stops: " 1234 " becomes "1234".
    connect(&field, &QLineEdit::textChanged, this, [&field](const QString &text) {
        const QString trimmed = text.trimmed();
        if (trimmed != text)
            field.setText(trimmed);
    });
}

// Runs on every key the filter sees, backspace included. While a field still holds the default
// PIN, the user is warned first. Cancel drops the key. Ok empties both PIN fields and lets the key
// through, so that key becomes the first character of a new PIN.
bool TFormFirstRun::MayTypePin(const QLineEdit &pin)
{
    if (!isVisible() || pin.text() != services_.defaultPin)
        return true;
    if (ask_(TMessageKind::Warning, Messages()->strsChangeMotPasseCrypt, QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return false;
    pin_->clear();
    pinConfirmation_->clear();
    return true;
}

void TFormFirstRun::OpenSignUp()
{
    // The form opens without blocking. The result arrives later through AccountCreatedForWizard.
    signUp_.OpenFromWizard();
}

void TFormFirstRun::FillFromSignUp()
{
    const TXMLConfigType &settings = *services_.settings;
    // The stored server goes through the naming's Stored form, as StartTest does for a typed one.
    server_->setText(services_.naming.Stored(settings.Get_server()));
    login_->setText(settings.Get_login());
    password_->setText(settings.Get_motdepasseserveur());
    pin_->setText(settings.Get_motdepassecryptage());
    pinConfirmation_->setText(settings.Get_motdepassecryptage());
    // Once an account exists, the panel is disabled and hidden so a second sign-up cannot start
    // from the wizard.
    signUpPanel_->setEnabled(false);
    signUpPanel_->hide();
}

void TFormFirstRun::reject()
{
    // Escape reaches reject. It is ignored until Finish allows closing.
    if (closingAllowed_)
        QDialog::reject();
}

void TFormFirstRun::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and other close requests are ignored in the same way until Finish has run.
    if (!closingAllowed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace talvo
