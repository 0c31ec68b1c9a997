/*
 * Wraps a QSystemTrayIcon. TSxTrayIcon passes the icon, tip and visibility on to the platform
 * icon. It turns a click into OnClick and a context request into the pop-up menu. A double click
 * runs the menu's default item and then emits OnDblClick. The full tip is kept in tip_, while the
 * platform gets it cut to kTipLength.
 */
#include "shell/tray_icon.h"

#include <QCursor>
#include <QMenu>

namespace talvo {

QString CutTip(const QString &tip, int length)
{
    // Example: a 5-character tip with length 3 gives the first 3 characters, or the first 2 if the
    // third is a high surrogate.
    if (tip.size() <= length)
        return tip;
    // Half a pair would show as a broken character.
    if (length > 0 && tip.at(length - 1).isHighSurrogate())
        --length;
    return tip.left(length);
}

TSxTrayIcon::TSxTrayIcon(QObject *parent) : QObject(parent)
{
    connect(&platform_, &QSystemTrayIcon::activated, this, &TSxTrayIcon::Activate);
}

void TSxTrayIcon::SetActive(bool active)
{
    // Calls with the current value do not touch the platform icon.
    if (active == active_)
        return;
    active_ = active;
    platform_.setVisible(active);
}

void TSxTrayIcon::SetIcon(const QIcon &icon)
{
    platform_.setIcon(icon);
}

void TSxTrayIcon::SetPopupMenu(QMenu *menu)
{
    popupMenu_ = menu;
}

QMenu *TSxTrayIcon::PopupMenu() const
{
    return popupMenu_;
}

void TSxTrayIcon::SetTip(const QString &tip)
{
    tip_ = tip;
    platform_.setToolTip(CutTip(tip, kTipLength));
}

void TSxTrayIcon::Activate(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit OnClick();
        break;
    case QSystemTrayIcon::Context:
        ShowPopupMenu();
        break;
    case QSystemTrayIcon::DoubleClick:
        // The default item runs before OnDblClick is emitted.
        RunDefaultItem();
        emit OnDblClick();
        break;
    case QSystemTrayIcon::MiddleClick:
    // Middle clicks and unknown reasons do nothing.
    case QSystemTrayIcon::Unknown:
        break;
    }
}

void TSxTrayIcon::ShowPopupMenu()
{
    // With no menu set, a context request shows nothing.
    if (popupMenu_)
        popupMenu_->popup(QCursor::pos());
}

void TSxTrayIcon::RunDefaultItem()
{
    if (!popupMenu_)
        return;
    if (QAction *item = popupMenu_->defaultAction())
        item->trigger();
}

} // namespace talvo
