#pragma once
// The date-filter dialog: five choices of which versions the list shows and
// a restore takes, the last one with two dates of its own. The dates can be
// edited only for that choice. The dialog is kept, so it opens again on the
// last choice and dates.

#include "catalogue/language.h"

#include <QDate>
#include <QDialog>

class QButtonGroup;
class QDateEdit;

namespace talvo {

class TFFiltreDates : public QDialog {
    Q_OBJECT
public:
    // Modal results: "OK" 1, "Annuler" (and closing) 2.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    explicit TFFiltreDates(QWidget *parent = nullptr);

    // The chosen item, 0 "Je l'ignore" to 4 "Spécifier les dates: ".
    int ItemIndex() const;
    void SetItemIndex(int index);
    QDate DateFrom() const;
    QDate DateTo() const;
    void Retranslate(Language language);

protected:
    void reject() override;

private:
    void ItemChosen(int index);

    QButtonGroup *items_;
    QDateEdit *from_; // dateDebut
    QDateEdit *to_;   // dateFin
};

} // namespace talvo
