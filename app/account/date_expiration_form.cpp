/*
 * Builds the renewal-date window, which has one form row pairing a caption with the date label
 * inside the shared frame's content area. Its web-page button opens the renewal address.
 */
#include "account/date_expiration_form.h"

#include "account/account_tables.h"
#include "catalogue/global_messages.h"
#include "translation/window_translator.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace talvo {

TFormDateExpiration::TFormDateExpiration(QWidget *parent)
    : TAccountStateForm([] { return Messages()->strsURLRenew; }, parent), date_(new QLabel(this))
{
    date_->setObjectName(QStringLiteral("LabelValeurDate"));
    auto *caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("LabelDate"));
    auto *form = new QFormLayout;
    form->addRow(caption, date_);
    Content().addLayout(form);
    setMinimumWidth(420);
    // The window starts in French, so it has texts before any change of language; Retranslate can
    // be called again later.
    Retranslate(Language::Francais);
}

void TFormDateExpiration::ShowRenewalDate(const QString &text)
{
    date_->setText(text);
}

void TFormDateExpiration::Retranslate(Language language)
{
    RetranslateWindow(*this, {&DateExpirationTable()}, language);
}

} // namespace talvo
