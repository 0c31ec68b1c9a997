// The main window's notification icon and its hiding: hidden behind the icon
// when the desktop has a notification area, minimised when it has none.
#include "shell/form_sftp.h"

#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"
#include "shell/icon_list.h"
#include "shell/menu_images.h"
#include "shell/program_icons.h"
#include "shell/tray_icon.h"
#include "widgets/hiding_place.h"

#include "catalogue/global_messages.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>

namespace talvo {

namespace {

Q_LOGGING_CATEGORY(lcTray, "talvo.app.tray", QtInfoMsg)

constexpr int kIconSide = 32;
constexpr int kDisconnectedIcon = 0;
constexpr int kConnectedIcon = 1;

} // namespace

void TFormSFTP::BuildTray()
{
    const QIcon programIcon = ProgramIcon();
    setWindowIcon(programIcon);
    iconList_ = new TSxIconList(QSize(kIconSide, kIconSide), this);
    iconList_->setObjectName(QStringLiteral("IconList"));
    iconList_->Add(ConnectionPicture(TConnectionPicture::Disconnected, kIconSide));
    iconList_->Add(ConnectionPicture(TConnectionPicture::Connected, kIconSide));
    trayIcon_ = new TSxTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("trayicon"));
    trayIcon_->SetIcon(programIcon);
    trayIcon_->SetPopupMenu(menus_.notification);
    // A click brings the hidden window back; a shown one stays as it is.
    connect(trayIcon_, &TSxTrayIcon::OnClick, this, &TFormSFTP::ShowHiddenWindow);
    trayIcon_->SetActive(true);
    // Closing never ends the program, and a dialog closed while the window
    // hides behind the icon would otherwise count as the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    ReturnWhereHidden(*this);
}

void TFormSFTP::ShowTrayConnected(bool connected)
{
    trayIcon_->SetIcon(iconList_->GetIcon(connected ? kConnectedIcon : kDisconnectedIcon));
}

void TFormSFTP::SetShown(bool shown)
{
    shown_ = shown;
    menus_.reduce->setText(shown ? Messages()->strsReduir : Messages()->strsRestaurer);
    menus_.reduce->setIcon(MenuImage(shown ? TMenuImage::Reduce : TMenuImage::Restore));
    if (shown) {
        showNormal();
        activateWindow();
        // After the window: the desktop links the progress window to it
        // only if it is shown first.
        if (jobRunning_)
            jobDialogs_->Progress().show();
        return;
    }
    if (jobRunning_)
        jobDialogs_->Progress().hide();
    if (trayIcon_->AreaAvailable()) {
        hide();
        return;
    }
    // Without a notification area a hidden window could not come back: the
    // task bar keeps it within reach instead.
    LogMinimisedOnce();
    showMinimized();
}

void TFormSFTP::LogMinimisedOnce()
{
    if (minimisedLogged_)
        return;
    minimisedLogged_ = true;
    qCInfo(lcTray) << "The desktop has no notification area: the window is minimised instead of hidden.";
}

void TFormSFTP::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A window minimised in place of hiding may come back from the task bar:
    // that way asks the protection password too (a refusal minimises it
    // again), and the notification menu and the progress window follow. The
    // question waits until this event is over.
    if (event->type() == QEvent::WindowStateChange && !shown_ && isVisible() && !isMinimized())
        QMetaObject::invokeMethod(this, &TFormSFTP::RestoredByDesktop, Qt::QueuedConnection);
}

void TFormSFTP::RestoredByDesktop()
{
    if (shown_ || isMinimized())
        return;
    if (!ShowHiddenWindow())
        showMinimized();
}

} // namespace talvo
