#pragma once
// The about box: the program's name and version, the brand and a rights
// line. The support telephone and the link to the maker's site are filled
// but kept hidden, as this edition has no support line to show. Not modal;
// "OK   >>" closes it.

#include "catalogue/language.h"

#include <QDialog>

class QLabel;

namespace talvo {

class TFormAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TFormAPropos(QWidget *parent = nullptr);

    // Shows the box in front, without waiting for it; left minimised, it comes
    // back with the window it stands above (ShowInFront).
    void ShowAbout();
    void Retranslate(Language language);
    // The hidden link's action: the maker's site in the box's language.
    void OpenSocieteWeb() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillCaptions();
    QString Message(const char *key) const;

    Language language_ = Language::Francais;
    QLabel *name_;
    QLabel *brand_;
    QLabel *version_;
    QLabel *phoneCaption_;
    QLabel *phone_;
    QLabel *link_;
};

} // namespace talvo
