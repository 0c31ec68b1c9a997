/*
 * Builds the settings dialog: two group boxes on a stacked widget, switched by two buttons above
 * them, each panel wired to the TOptions handlers of the accounts, network and test code. Each
 * widget and label gets an object name through Named. The constructor ends with a French
 * retranslation, so the dialog has texts before any caller picks a language. Texts for message
 * boxes come from the settings window table, falling back to the main table.
 */
#include "options/options_dialog.h"

#include "options/options_tables.h"

#include "dialogs/info_windows.h"

#include "catalogue/catalogue_tables.h"
#include "translation/window_translator.h"
#include "widgets/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace talvo {

namespace {

// The label is parented to the field's parent widget, so the field must already have one; the
// label is returned so callers can hide it or grey it with its field.
QLabel *AddRow(QFormLayout &form, const char *labelName, QWidget *field)
{
    auto *label = Named(new QLabel(field->parentWidget()), labelName);
    form.addRow(label, field);
    return label;
}

} // namespace

// ask_ captures this and reads language_ at each question, so boxes follow Retranslate; windows_
// starts as the dialog's own TInfoWindows until SetInfoWindows replaces it.
TOptions::TOptions(TOptionsServices services, QWidget *parent)
    : QDialog(parent), services_(std::move(services)), ask_(ModalBoxes(this, [this] { return language_; })),
      windows_(new TInfoWindows(*this))
{
    setObjectName(QStringLiteral("Options"));
    auto *switches = new QHBoxLayout;
    QPushButton *showAccounts = AddButton(*switches, "spSkinXFormButton2", this);
    QPushButton *showNetwork = AddButton(*switches, "spSkinXFormButton3", this);
    switches->addStretch();
    // Hovering it tells where the documents the dialog edits live.
    image_ = Named(new QLabel(this), "Image1");
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    image_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
    switches->addWidget(image_);

    panels_ = new QStackedWidget(this);
    // A stacked widget shows its first added page, so the dialog opens on the accounts panel.
    accountsPanel_ = BuildAccountsPanel();
    networkPanel_ = BuildNetworkPanel();
    panels_->addWidget(accountsPanel_);
    panels_->addWidget(networkPanel_);
    connect(showAccounts, &QPushButton::clicked, this, [this] { panels_->setCurrentWidget(accountsPanel_); });
    connect(showNetwork, &QPushButton::clicked, this, [this] { panels_->setCurrentWidget(networkPanel_); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(switches);
    layout->addWidget(panels_);
    // language_ already starts as Francais, so this keeps the stored language and the window's
    // texts in step.
    Retranslate(Language::Francais);
}

QGroupBox *TOptions::BuildAccountsPanel()
{
    auto *panel = Named(new QGroupBox(this), "comptePanel");
    accounts_ = Named(new QComboBox(panel), "comptes");
    server_ = Named(new QLineEdit(panel), "ServeurEdit");
    password_ = Named(new QLineEdit(panel), "PasswordEdit");
    pin_ = Named(new QLineEdit(panel), "PassCrypt1");
    password_->setEchoMode(QLineEdit::Password);
    pin_->setEchoMode(QLineEdit::Password);
    pwdsaved_ = Named(new QCheckBox(panel), "pwdsavedchb");
    importConfig_ = Named(new QCheckBox(panel), "spSkinCheckimport");

    auto *form = new QFormLayout;
    AddRow(*form, "LabelComptes", accounts_);
    // The server is looked up, not typed: the edit stays hidden.
    AddRow(*form, "LabelServeur", server_)->hide();
    // Both the label and the edit are hidden, since the form row holds them as two widgets.
    server_->hide();
    AddRow(*form, "LabelPassword", password_);
    AddRow(*form, "LabelPin", pin_);
    form->addRow(pwdsaved_);

    auto *actions = new QHBoxLayout;
    QPushButton *remove = AddButton(*actions, "spSkinButtonLabel1", panel);
    QPushButton *add = AddButton(*actions, "spSkinButtonLabel3", panel);
    actions->addStretch();
    QPushButton *test = AddButton(*actions, "spSkinButton8", panel);
    // The waiting window is fetched through windows_ at each call, so one set later by
    // SetInfoWindows is the one used.
    testSteps_ = std::make_unique<TConnectionTestSteps>(*this, *test, [this]() -> TFormEnCours & {
        return windows_->Waiting();
    });
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    QPushButton *save = AddButton(*closing, "enregistrer", panel);
    QPushButton *close = AddButton(*closing, "fermer", panel);

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(form);
    layout->addLayout(actions);
    layout->addWidget(importConfig_);
    layout->addStretch();
    layout->addLayout(closing);

    // activated fires only when the user picks an entry, so the selection FillAccounts makes does
    // not overwrite the edits through AccountChosen.
    connect(accounts_, &QComboBox::activated, this, &TOptions::AccountChosen);
    connect(save, &QPushButton::clicked, this, &TOptions::SaveAccount);
    connect(remove, &QPushButton::clicked, this, &TOptions::DeleteAccount);
    connect(add, &QPushButton::clicked, this, &TOptions::AddAccountClicked);
    connect(close, &QPushButton::clicked, this, &TOptions::CloseDialog);
    connect(test, &QPushButton::clicked, this, &TOptions::TestConnection);
    return panel;
}

// The port list holds only 22, 80 and 443, which are therefore the only ports LoadSettings can
// show or SaveNetwork can store.
QGroupBox *TOptions::BuildNetworkPanel()
{
    auto *panel = Named(new QGroupBox(this), "connexionPanel");
    ports_ = Named(new QComboBox(panel), "ports");
    ports_->addItems({QStringLiteral("22"), QStringLiteral("80"), QStringLiteral("443")});
    direct_ = Named(new QRadioButton(panel), "Defaut");
    viaProxy_ = Named(new QRadioButton(panel), "CheckProxy");
    proxyType_ = Named(new QComboBox(panel), "TypeProxy");
    proxyType_->addItems({QStringLiteral("SOCKS4"), QStringLiteral("SOCKS5"), QStringLiteral("WEBPROXY")});
    proxyServer_ = Named(new QLineEdit(panel), "ServSock");
    proxyPort_ = Named(new QSpinBox(panel), "PortSock");
    proxyPort_->setRange(0, 65535);
    proxyPort_->setValue(1080);
    proxyAuth_ = Named(new QCheckBox(panel), "AuthSock");
    proxyUser_ = Named(new QLineEdit(panel), "UserNameSock");
    proxyPassword_ = Named(new QLineEdit(panel), "PasswordSock");
    proxyPassword_->setEchoMode(QLineEdit::Password);

    auto *portForm = new QFormLayout;
    AddRow(*portForm, "LabelPort", ports_);
    auto *proxyForm = new QFormLayout;
    // The proxy rows, their labels and proxyAuth_ are greyed together by ProxyChosen; the user and
    // password rows then also depend on proxyAuth_ being enabled.
    proxyControls_ = {AddRow(*proxyForm, "LabelTypeProxy", proxyType_), proxyType_,
                      AddRow(*proxyForm, "LabelServSock", proxyServer_), proxyServer_,
                      AddRow(*proxyForm, "LabelPortSock", proxyPort_), proxyPort_, proxyAuth_};
    proxyForm->addRow(proxyAuth_);
    authControls_ = {AddRow(*proxyForm, "LabelUserNameSock", proxyUser_), proxyUser_,
                     AddRow(*proxyForm, "LabelPasswordSock", proxyPassword_), proxyPassword_};

    auto *closing = new QHBoxLayout;
    closing->addStretch();
    QPushButton *save = AddButton(*closing, "spSkinButton5", panel);
    QPushButton *close = AddButton(*closing, "spSkinButton7", panel);

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(portForm);
    layout->addWidget(direct_);
    layout->addWidget(viaProxy_);
    layout->addLayout(proxyForm);
    layout->addStretch();
    layout->addLayout(closing);

    // Only viaProxy_ is connected: both radio buttons share a parent and exclude each other, so
    // its toggled signal covers a click on either.
    connect(viaProxy_, &QRadioButton::toggled, this, &TOptions::ProxyChosen);
    connect(proxyAuth_, &QCheckBox::toggled, this, &TOptions::AuthChosen);
    connect(save, &QPushButton::clicked, this, &TOptions::SaveNetwork);
    connect(close, &QPushButton::clicked, this, &TOptions::CloseDialog);
    return panel;
}

// The language is stored first so Message and ask_ use it, then the window and the info windows
// are retranslated.
void TOptions::Retranslate(Language language)
{
    language_ = language;
    RetranslateWindow(*this, {&OptionsTable()}, language);
    windows_->Retranslate(language);
}

// A key with no text in the settings window table is looked up in the main table.
QString TOptions::Message(const char *key) const
{
    const QString settingsText = SettingsWindowTable().Message(QLatin1String(key), language_);
    return settingsText.isEmpty() ? MainTable().Message(QLatin1String(key), language_) : settingsText;
}

// Only stores the paths; the picture's hint takes them at the next show the program asks for.
void TOptions::SetDocumentPaths(QString accountsFile, QString settingsFile)
{
    accountsFile_ = std::move(accountsFile);
    settingsFile_ = std::move(settingsFile);
}

// The list is filled by LoadSettings at each opening, not here: a dialog shown
// anew above its opener keeps the account the user chose and what was typed,
// which "Enregistrer" stores into the chosen account.
void TOptions::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as a restore after minimising; only
    // shows the program asks for refresh the hint.
    if (!event->spontaneous())
        image_->setToolTip(accountsFile_ + u'\n' + settingsFile_);
    QDialog::showEvent(event);
}

} // namespace talvo
