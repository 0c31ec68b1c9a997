#pragma once
// A window the program opens again and again comes back in its normal state
// at each opening: minimising it was the user's choice for that one time.
// Qt keeps the minimised state of a window hidden while minimised, and a
// window shown so maps iconic, which the desktop extends to its whole family
// (the main window and the dialogs open above it), leaving no way back when
// that window is modal.

class QWidget;

namespace talvo {

// From now on, whenever the program hides `window` while it is minimised
// (hide(), done(), close() alike), it is no longer minimised, and its next
// opening shows it normal with all its states. The desktop's own minimising
// and restoring are left as they are.
void OpenNormalEachTime(QWidget &window);

} // namespace talvo
