#pragma once
// The pictures tools' one way to photograph a window.

#include <QString>

class QWidget;

namespace talvo {

// Shows the widget, lets it lay itself out, and writes what it shows to
// `path` (the format follows the ending); false when it could not be written.
bool SaveWidgetPicture(QWidget &widget, const QString &path);

} // namespace talvo
