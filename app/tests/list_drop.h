#pragma once
// Local files dragged over the main window's list and dropped, as a desktop
// file manager does.

#include <QPoint>
#include <QStringList>

namespace talvo {
class TFormSFTP;
}

namespace talvo::testing_support {

// Drops `paths` at `place` of the list's viewport; true when the list took
// the drag and the drop.
bool DropOnList(TFormSFTP &window, const QPoint &place, const QStringList &paths);

// A place in the list below every row (a null point when the rows fill it).
QPoint EmptyPlace(TFormSFTP &window);

} // namespace talvo::testing_support
