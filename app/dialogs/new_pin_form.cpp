/*
 * Builds the new-PIN prompt: a masked line edit, with OK wired to accept and Cancel to reject. Ask
 * is to be called before each opening; it sets the caption from the active messages, sets the
 * prompt and clears the previous PIN. Pin reads the edit only when the last result was Accepted,
 * so cancelling or closing gives an empty string.
 */
#include "dialogs/new_pin_form.h"

#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"

#include "catalogue/global_messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

TNewPinForm::TNewPinForm(QWidget *parent) : QDialog(parent), prompt_(new QLabel(this)), pin_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("NewPinForm"));
    prompt_->setObjectName(QStringLiteral("Prompt"));
    prompt_->setWordWrap(true);
    prompt_->setMinimumWidth(320);
    pin_->setObjectName(QStringLiteral("PinEdit"));
    // Typed characters are masked.
    pin_->setEchoMode(QLineEdit::Password);

    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(pin_);
    layout->addLayout(buttons);
    Retranslate(Language::Francais);
}

void TNewPinForm::Ask(const QString &prompt)
{
    // Read at each Ask rather than at construction, so the caption follows a language switch.
    setWindowTitle(Messages()->strsNewMDPCrypt);
    prompt_->setText(prompt);
    pin_->clear();
    // Focus goes to the input, so the user can type straight away.
    pin_->setFocus();
}

QString TNewPinForm::Pin() const
{
    // result() belongs to the last closing. Before any closing it is 0 (Rejected), so the PIN is
    // empty then too.
    return result() == QDialog::Accepted ? pin_->text() : QString();
}

void TNewPinForm::Retranslate(Language language)
{
    RetranslateWindow(*this, {&NewPinFormTable()}, language);
}

} // namespace talvo
