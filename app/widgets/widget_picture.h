#pragma once
// The pictures tools' ways to photograph a window.

#include <QString>

class QWidget;

namespace talvo {

// Shows the widget, lets it lay itself out, and writes what it shows to
// `path` (the format follows the ending); false when it could not be written.
bool SaveWidgetPicture(QWidget &widget, const QString &path);

// Shows the window framed by the window manager. One started at the same
// time may leave a window it found already shown without a frame: shown
// again, it is framed. False when no window manager framed it.
bool ShowFramed(QWidget &window);

// Writes the screen's picture of the window, its frame and caption included,
// once the screen shows the window as it draws itself: a window just shown
// or restored reaches the screen a moment after the window manager maps it.
// False when it does not come in time or the picture cannot be written.
bool SaveFramedPicture(QWidget &window, const QString &path);

} // namespace talvo
