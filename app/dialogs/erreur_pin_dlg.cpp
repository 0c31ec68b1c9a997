/*
 * Builds the wrong-PIN dialog from a table of choices, each button ending the dialog with its own
 * result. The fixed texts are translated once, in French, at construction. The message is read
 * from the main catalogue each time the dialog shows, in the language last given to
 * SetMessageLanguage.
 */
#include "dialogs/erreur_pin_dlg.h"

#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"

#include "catalogue/catalogue_tables.h"
#include "jobs/browser_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace talvo {

namespace {

// Pairs a button's object name with the modal result that clicking it gives.
struct TResultButton {
    const char *name;
    TPinDialogResult result;
};

constexpr std::array kResultButtons{
    TResultButton{"spSkinButtonNewPin", pinNewPin},
    TResultButton{"spSkinButtonPasser", pinSkipFile},
    TResultButton{"spSkinButtonAnnuler", pinCancel},
};

} // namespace

TErreurPINDlg::TErreurPINDlg(QWidget *parent) : QDialog(parent), message_(new QLabel(this))
{
    // A title bar with no close or other system buttons, so the dialog is left only by a choice or
    // by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    message_->setObjectName(QStringLiteral("spSkinTextLabelMessage"));

    auto *buttons = new QHBoxLayout;
    for (const TResultButton &choice : kResultButtons) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(choice.name));
        // A focused button does not become the default, so Enter does not press it.
        button->setAutoDefault(false);
        // The result is captured by value, so each button's lambda keeps its own choice after the
        // loop moves on.
        connect(button, &QPushButton::clicked, this, [this, result = choice.result] { done(result); });
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    RetranslateWindow(*this, {&ErreurPinDlgTable()}, Language::Francais);
}

void TErreurPINDlg::showEvent(QShowEvent *event)
{
    // Read at every showing rather than once, so a language set while the dialog was hidden takes
    // effect the next time it opens.
    message_->setText(MainTable().Message(QStringLiteral("strPinDlgMessage"), language_));
    QDialog::showEvent(event);
}

void TErreurPINDlg::reject()
{
    // Escape gives the cancel result rather than QDialog::Rejected (0).
    done(pinCancel);
}

} // namespace talvo
