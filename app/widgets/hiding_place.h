#pragma once
// A window the program hides and shows again (the main window behind its
// notification icon) comes back where the user left it, at its size. Shown
// again with no place that the program gave it, its size hints carry none
// and the desktop places it anew; placed by the program, it stays there.

class QWidget;

namespace talvo {

// From now on, `window` shown after the program hid it comes back at the
// place and size it had then. One hidden before it reached the screen is
// placed by the desktop, as at its first show.
void ReturnWhereHidden(QWidget &window);

} // namespace talvo
