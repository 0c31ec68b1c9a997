#pragma once
// The connection password form: the typed password and "remember it".
// Modal results: 1 "OK", 2 "Annuler". "OK" with the box ticked stores the
// password and the flag in the working settings before any test; a password
// that cannot be stored (a character outside Windows-1252) is refused with a
// message and the form stays open. Unticked, any password goes to the
// connection, which sends it as typed.

#include "options/message_asker.h"

#include "config/config_document.h"
#include "catalogue/language.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace talvo {

class TFPasswordForm : public QDialog {
    Q_OBJECT
public:
    explicit TFPasswordForm(IXMLConfigType settings, QWidget *parent = nullptr);

    QString Password() const;
    bool PasswordSaved() const;
    void Retranslate(Language language);
    // How the form puts its message to the user; a test answers in its place.
    void SetAskUser(TAskUser ask) { ask_ = std::move(ask); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Confirm();

    IXMLConfigType settings_;
    Language language_ = Language::Francais;
    TAskUser ask_;
    QLineEdit *password_;
    QCheckBox *pwdsaved_;
};

} // namespace talvo
