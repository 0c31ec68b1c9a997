#pragma once
// TFormDateExpiration: the account's renewal date in a window of its own.
// Nothing in the program shows it.

#include "account/account_state_form.h"

class QLabel;

namespace talvo {

class TFormDateExpiration : public TAccountStateForm {
    Q_OBJECT
public:
    explicit TFormDateExpiration(QWidget *parent = nullptr);

    // The date as the panel shows it ("15 septembre 2026").
    void ShowRenewalDate(const QString &text);
    void Retranslate(Language language) override;

private:
    QLabel *date_ = nullptr;
};

} // namespace talvo
