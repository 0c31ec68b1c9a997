#pragma once
// The main window's account list ("comptes"). Choosing an account switches
// to it, which ends a connection; so the choice is made only in the open
// list: the closed combo takes no wheel notch, arrow or letter, and always
// shows the active account. `activated` then comes only from the open list
// closing on a chosen item.

#include <QComboBox>

namespace talvo {

class TAccountCombo : public QComboBox {
public:
    explicit TAccountCombo(QWidget *parent = nullptr) : QComboBox(parent) {}

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace talvo
