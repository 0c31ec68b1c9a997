#pragma once
// The program's own pictures, drawn here: its icon (the window's and the
// notification area's at start) and the notification area's two
// connection states.

#include <QIcon>
#include <QPixmap>

namespace talvo {

enum class TConnectionPicture { Disconnected, Connected };

QIcon ProgramIcon();
QPixmap ConnectionPicture(TConnectionPicture state, int side);

} // namespace talvo
