// The about command of the help menu ("A propos") and of the notification
// menu ("A propos de...").
#include "shell/form_sftp.h"

#include "dialogs/apropos_form.h"
#include "dialogs/info_windows.h"
#include "widgets/window_opener.h"

#include <QAction>

namespace talvo {

void TFormSFTP::ConnectAboutCommand()
{
    connect(menus_.about, &QAction::triggered, this, &TFormSFTP::AboutCommand);
    if (auto *notificationAbout = findChild<QAction *>(QStringLiteral("Aproposde1")))
        connect(notificationAbout, &QAction::triggered, this, &TFormSFTP::AboutCommand);
}

void TFormSFTP::AboutCommand()
{
    PlaceAbove(infoWindows_->About(), *this);
    infoWindows_->About().ShowAbout();
}

} // namespace talvo
