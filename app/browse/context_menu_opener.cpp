#include "browse/context_menu_opener.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>

namespace talvo {

namespace {

QAction *FirstChoosable(const QMenu &menu)
{
    for (QAction *item : menu.actions())
        if (item->isVisible() && item->isEnabled() && !item->isSeparator())
            return item;
    return nullptr;
}

} // namespace

TContextMenuOpener::TContextMenuOpener(QAbstractItemView &view, QMenu &menu)
    : QObject(&view), view_(view), menu_(menu)
{
    // A right-click reaches the viewport, the Menu key the focused view.
    view.setContextMenuPolicy(Qt::DefaultContextMenu);
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

bool TContextMenuOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    const auto &request = *static_cast<QContextMenuEvent *>(event);
    if (request.reason() != QContextMenuEvent::Keyboard) {
        menu_.popup(request.globalPos());
        return true;
    }
    // The items' states are set as the menu is about to show, so the first
    // choosable one is known only once it shows.
    menu_.popup(KeyboardPlace());
    if (QAction *first = FirstChoosable(menu_))
        menu_.setActiveAction(first);
    return true;
}

// The middle of the current row, or the view's top left corner when there
// is none.
QPoint TContextMenuOpener::KeyboardPlace() const
{
    const QRect row = view_.visualRect(view_.currentIndex());
    const QPoint place = row.isValid() ? row.center() : QPoint(0, 0);
    return view_.viewport()->mapToGlobal(place);
}

} // namespace talvo
