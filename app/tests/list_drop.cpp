/*
 * Simulates local files dragged from a file manager onto the main window's list, by building a URL
 * payload and sending a drag-enter then a drop event straight to the current view's viewport.
 * EmptyPlace supplies a spot that hits no row, so a drop can land on the listing itself rather
 * than on an entry.
 */
#include "list_drop.h"

#include "browse/version_list_view.h"
#include "shell/form_sftp.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace talvo::testing_support {

bool DropOnList(TFormSFTP &window, const QPoint &place, const QStringList &paths)
{
    QWidget *viewport = window.List().CurrentView()->viewport();
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    // A refused enter ends the attempt without sending the drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(place), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

QPoint EmptyPlace(TFormSFTP &window)
{
    QAbstractItemView &view = *window.List().CurrentView();
    // The point is 10 pixels in from the left and up from the bottom, so a 200-pixel-high viewport
    // gives (10, 190); if a row covers it, the caller gets a null point.
    const QPoint place(10, view.viewport()->height() - 10);
    return view.indexAt(place).isValid() ? QPoint() : place;
}

} // namespace talvo::testing_support
