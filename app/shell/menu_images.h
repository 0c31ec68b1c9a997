#pragma once
// The menu images, drawn here so that every one exists whatever icon theme
// the desktop has. Numbered as in the window's image list.

#include <QIcon>

namespace talvo {

enum class TMenuImage : int {
    Restore = 11,      // "Agrandir"
    Reduce = 14,       // "Réduire"
    About = 16,
    Connect = 17,
    Quit = 18,
    Disconnect = 52,
    Settings = 53,
    RestoreFiles = 57,
    Usb = 58,
};

QIcon MenuImage(TMenuImage image);

} // namespace talvo
