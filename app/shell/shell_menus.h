#pragma once
// Builds the main window's menu bar, the list's pop-up menu and the
// notification menu with their items' object names. Captions come from the
// window's table at the next retranslation; the handlers are the window's.

#include "shell/form_sftp.h"

namespace talvo {

TShellMenus BuildShellMenus(QMainWindow &window);

} // namespace talvo
