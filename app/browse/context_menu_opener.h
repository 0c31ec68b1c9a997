#pragma once
// Opens a pop-up menu for an item view: on a right-click where the mouse is,
// and on the Menu key at the view's current row with the first item that
// can be chosen active, so that Return chooses it as on a desktop. Qt opens
// a menu with no active item, and Return then only marks the first one.

#include <QObject>

class QAbstractItemView;
class QMenu;

namespace talvo {

class TContextMenuOpener : public QObject {
public:
    // Owned by `view`; `menu` must outlive it.
    TContextMenuOpener(QAbstractItemView &view, QMenu &menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint KeyboardPlace() const;

    QAbstractItemView &view_;
    QMenu &menu_;
};

} // namespace talvo
