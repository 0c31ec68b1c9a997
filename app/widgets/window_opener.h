#pragma once
// A dialog opened from a window stands above that window, its opener: the
// opener is its transient parent, so the desktop keeps it in front of the
// opener, and a modal opener leaves it its input (a log window shown from a
// modal dialog takes clicks). When it closes, its opener is in front and
// active again; when the opener comes back from a hiding (the main window
// behind its notification icon), the dialog still open is in front of it
// again. The program's shared dialogs (waiting, log, add-account) take a
// new opener at each opening.

class QDialog;
class QWidget;

namespace talvo {

// From its next show on, `dialog` stands above `opener`'s window, and when
// it finishes, that window comes back; already shown above another, it is
// hidden, to be shown anew, as the desktop reads that link when a window
// shows. A non-modal dialog open when that window shows again after a
// hiding is shown anew, where it was. Call before showing it.
void PlaceAbove(QDialog &dialog, QWidget &opener);

// Shows `dialog`, or brings it back when it is open already: a minimised
// dialog comes back normal, with its opener's window when that is
// minimised too (the desktop minimises them together), and the dialog is
// in front and active. A hidden opener stays hidden.
void ShowInFront(QDialog &dialog);

} // namespace talvo
