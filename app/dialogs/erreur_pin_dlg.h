#pragma once
// The wrong-PIN dialog: a new PIN (modal result 1), skip this file (5) or
// cancel the restore (2). Its own texts stay in French; the message comes
// from the catalogue in the active language. No title-bar buttons, and
// Escape gives "Annuler".

#include "catalogue/language.h"

#include <QDialog>

class QLabel;

namespace talvo {

class TErreurPINDlg : public QDialog {
    Q_OBJECT
public:
    explicit TErreurPINDlg(QWidget *parent = nullptr);

    // The language the message is shown in when the dialog next shows.
    void SetMessageLanguage(Language language) { language_ = language; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QLabel *message_;
    Language language_ = Language::Francais;
};

} // namespace talvo
