/*
 * A modal password dialog. The constructor builds the field, the tick box and the OK and Cancel
 * buttons, and starts in French. Each showing clears the field and unticks the box. Confirm closes
 * with 1 and stores the password and the flag only when the box is ticked; Cancel closes with 2.
 * Password and PasswordSaved read the widgets after exec.
 */
#include "shell/password_form.h"

#include "secrets/sealed_text.h"
#include "translation/window_tables.h"
#include "translation/window_translator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace talvo {

namespace {

QPushButton *AddButton(QHBoxLayout &row, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    row.addWidget(button);
    return button;
}

} // namespace

// ask_ reads language_ through a lambda each time it runs, so a later Retranslate also changes the
// language of its messages.
TFPasswordForm::TFPasswordForm(IXMLConfigType settings, QWidget *parent)
    : QDialog(parent), settings_(std::move(settings)), ask_(ModalBoxes(this, [this] { return language_; })),
      password_(new QLineEdit(this)), pwdsaved_(new QCheckBox(this))
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    pwdsaved_->setObjectName(QStringLiteral("pwdsaved"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = AddButton(*buttons, "spSkinButton1", this);
    QPushButton *cancel = AddButton(*buttons, "spSkinButton2", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFPasswordForm::Confirm);
    // Cancel closes with 2 and leaves the settings untouched.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(password_);
    layout->addWidget(pwdsaved_);
    layout->addLayout(buttons);
    // Retranslate also sets language_, which ask_ reads.
    Retranslate(Language::Francais);
}

QString TFPasswordForm::Password() const
{
    return password_->text();
}

bool TFPasswordForm::PasswordSaved() const
{
    return pwdsaved_->isChecked();
}

void TFPasswordForm::Retranslate(Language language)
{
    language_ = language;
    RetranslateWindow(*this, {&PasswordFormTable()}, language);
}

void TFPasswordForm::showEvent(QShowEvent *event)
{
    // Clearing on every show means a second exec never shows the previous password.
    password_->clear();
    pwdsaved_->setChecked(false);
    QDialog::showEvent(event);
}

void TFPasswordForm::Confirm()
{
    if (pwdsaved_->isChecked()) {
        // Checked before anything is stored, so a refused password leaves the settings unchanged
        // and the dialog open.
        if (!SealableText(password_->text())) {
            ask_(TMessageKind::Error, UnsupportedCharacterText(language_), QMessageBox::Ok);
            return;
        }
        try {
            // If this throws, the saved flag is not set.
            settings_->Set_motdepasseserveur(password_->text());
            settings_->Set_PWDSaved(true);
        } catch (const std::exception &) {
            // Without a usable settings key nothing is kept: the password
            // serves this connection only.
        }
    }
    // Reached both when the box is unticked and after storing, even when storing failed.
    done(1);
}

} // namespace talvo
