/*
 * Builds the overwrite question: a wrapping label and five buttons made from a fixed table, each
 * tied to one answer. A click stores its answer and closes the dialog with result 1. The stored
 * answer is cleared on every show, so a dialog reused for several files never reports an earlier
 * choice. Answer gives Annuler when nothing was chosen.
 */
#include "dialogs/conf_suppr_form.h"

#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/global_messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace talvo {

namespace {

struct TChoiceButton {
    const char *name;
    TOverwriteAnswer answer;
};

// The table's order is the order the buttons appear, left to right.
constexpr std::array kChoiceButtons{
    TChoiceButton{"oui", TOverwriteAnswer::Oui},
    TChoiceButton{"ouiTous", TOverwriteAnswer::OuiPourTous},
    TChoiceButton{"non", TOverwriteAnswer::Non},
    TChoiceButton{"nonTous", TOverwriteAnswer::NonPourTous},
    TChoiceButton{"annuler", TOverwriteAnswer::Annuler},
};

} // namespace

TFormConfSupprSFTP::TFormConfSupprSFTP(QWidget *parent) : QDialog(parent), question_(new QLabel(this))
{
    question_->setObjectName(QStringLiteral("spSkinStdLabel1"));
    question_->setWordWrap(true);
    question_->setMinimumWidth(420);

    auto *buttons = new QHBoxLayout;
    for (const TChoiceButton &choice : kChoiceButtons) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(choice.name));
        // With auto-default off, Return does not press a button just because it has focus.
        button->setAutoDefault(false);
        // Each lambda captures its own answer by value, so every button reports its own choice.
        connect(button, &QPushButton::clicked, this, [this, answer = choice.answer] { Choose(answer); });
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addLayout(buttons);
    Retranslate(Language::Francais);
}

void TFormConfSupprSFTP::SetTarget(const QString &target)
{
    // The text comes from the catalogue's active messages, with the target as the only argument.
    question_->setText(FormatCatalogueText(Messages()->strsExistDeja, {target}));
}

TOverwriteAnswer TFormConfSupprSFTP::Answer() const
{
    return chosen_.value_or(TOverwriteAnswer::Annuler);
}

void TFormConfSupprSFTP::Retranslate(Language language)
{
    RetranslateWindow(*this, {&ConfSupprFormTable()}, language);
}

void TFormConfSupprSFTP::showEvent(QShowEvent *event)
{
    chosen_.reset();
    QDialog::showEvent(event);
}

void TFormConfSupprSFTP::Choose(TOverwriteAnswer answer)
{
    chosen_ = answer;
    done(1);
}

} // namespace talvo
