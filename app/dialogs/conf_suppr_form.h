#pragma once
// The overwrite question for a local file that already exists. Five
// outcomes: the four choices, and "Annuler", which closing the dialog any
// other way gives too (the job stops).

#include "catalogue/language.h"
#include "jobs/browser_window.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace talvo {

class TFormConfSupprSFTP : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfSupprSFTP(QWidget *parent = nullptr);

    // The question about `target`, in the catalogue's active texts.
    void SetTarget(const QString &target);
    // What the user chose; Annuler until one of the four choices is made.
    TOverwriteAnswer Answer() const;
    void Retranslate(Language language);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Choose(TOverwriteAnswer answer);

    QLabel *question_;
    std::optional<TOverwriteAnswer> chosen_;
};

} // namespace talvo
