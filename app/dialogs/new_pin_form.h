#pragma once
// The new-PIN prompt: the caption and the prompt come from the worker, the
// typed PIN stays masked. "Annuler" (or closing) gives an empty PIN, which
// gives the file up.

#include "catalogue/language.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace talvo {

class TNewPinForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewPinForm(QWidget *parent = nullptr);

    // Caption from the catalogue's active texts, `prompt` above the input.
    void Ask(const QString &prompt);
    // The typed PIN when the dialog was left with "OK", else empty.
    QString Pin() const;
    void Retranslate(Language language);

private:
    QLabel *prompt_;
    QLineEdit *pin_;
};

} // namespace talvo
