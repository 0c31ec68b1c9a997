/*
 * Builds the shared frame of the account-state dialogs: a content layout on top, a stretch, then a
 * row with the refresh and web-page buttons on the left and the close button on the right.
 * Subclasses fill the content through Content(). A click either emits RefreshRequested, opens the
 * address the callback gives, or closes the dialog.
 */
#include "account/account_state_form.h"

#include "translation/web_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {
namespace {

// Only the object name is set here; the caption comes from the window's translation table, whose
// entries name controls by object name.
QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TAccountStateForm::TAccountStateForm(std::function<QString()> pageAddress, QWidget *parent)
    : QDialog(parent), content_(new QVBoxLayout)
{
    auto *refresh = Button(this, "spSkinButtonActualiser");
    auto *page = Button(this, "spSkinButtonPageWeb");
    auto *close = Button(this, "spSkinButtonFermer");
    connect(refresh, &QPushButton::clicked, this, &TAccountStateForm::RefreshRequested);
    // The callback is moved into the lambda and called on each click, so the address is read when
    // the button is clicked.
    connect(page, &QPushButton::clicked, this, [pageAddress = std::move(pageAddress)] { OpenWebPage(pageAddress()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(page);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(content_);
    layout->addStretch();
    layout->addLayout(buttons);
}

} // namespace talvo
