#pragma once
// What the two account-state windows share: the caption "Etat de votre
// compte", a content area, and the buttons to refresh, to open the
// service's page and to close. The window shows what it is given; the
// refresh button asks its owner for new values.

#include "catalogue/language.h"

#include <QDialog>

#include <functional>

class QVBoxLayout;

namespace talvo {

class TAccountStateForm : public QDialog {
    Q_OBJECT
public:
    virtual void Retranslate(Language language) = 0;

signals:
    void RefreshRequested();

protected:
    // `pageAddress` gives the web page's address at the time of the click.
    TAccountStateForm(std::function<QString()> pageAddress, QWidget *parent);
    // Where the window's values go, above the buttons.
    QVBoxLayout &Content() const { return *content_; }

private:
    QVBoxLayout *content_ = nullptr;
};

} // namespace talvo
