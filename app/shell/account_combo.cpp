/*
 * Keeps the closed combo from changing its choice: wheel notches are ignored and go on to the
 * parent, and only the keys that open the list reach QComboBox.
 */
#include "shell/account_combo.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace talvo {

namespace {

// The keys with which a combo opens its list.
bool OpensTheList(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_F4)
        return true;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return event.modifiers().testFlag(Qt::AltModifier);
    return key == Qt::Key_Space && event.modifiers() == Qt::NoModifier;
}

} // namespace

void TAccountCombo::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void TAccountCombo::keyPressEvent(QKeyEvent *event)
{
    if (OpensTheList(*event))
        QComboBox::keyPressEvent(event);
    else
        event->ignore();
}

} // namespace talvo
