#pragma once
// The connection password form: the typed password and "remember it".
// Modal results: 1 "OK", 2 "Annuler". "OK" with the box ticked stores the
// password and the flag in the working settings before any test.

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Confirm();

    IXMLConfigType settings_;
    QLineEdit *password_;
    QCheckBox *pwdsaved_;
};

} // namespace talvo
