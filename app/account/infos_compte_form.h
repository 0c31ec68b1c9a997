#pragma once
// TFormInfosCompte: the account's space used and stored files, each with its
// gauge, in a window of its own. Nothing in the program shows it.

#include "account/account_state_form.h"

class QLabel;
class QProgressBar;

namespace talvo {

struct TPanelValues;

class TFormInfosCompte : public TAccountStateForm {
    Q_OBJECT
public:
    explicit TFormInfosCompte(QWidget *parent = nullptr);

    void ShowValues(const TPanelValues &values);
    void Retranslate(Language language) override;

private:
    QLabel *space_ = nullptr;
    QProgressBar *spaceGauge_ = nullptr;
    QLabel *files_ = nullptr;
    QProgressBar *filesGauge_ = nullptr;
};

} // namespace talvo
