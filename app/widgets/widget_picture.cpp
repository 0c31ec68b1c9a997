#include "widgets/widget_picture.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

namespace talvo {

namespace {

// Bounds only: the wait ends when the window manager has framed the window.
constexpr int kFramedWaitMs = 2000;
constexpr int kShowAttempts = 3;
// Bounds only: the wait ends when the screen shows the window as drawn.
constexpr int kOnScreenWaitMs = 5000;

QImage ScreenArea(const QWidget &window, const QRect &area)
{
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

bool ShownAsDrawn(QWidget &window)
{
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return ScreenArea(window, window.geometry()).convertToFormat(QImage::Format_RGB32) == drawn;
}

} // namespace

bool SaveWidgetPicture(QWidget &widget, const QString &path)
{
    widget.show();
    QApplication::processEvents();
    return widget.grab().save(path);
}

bool ShowFramed(QWidget &window)
{
    for (int attempt = 0; attempt < kShowAttempts; ++attempt) {
        window.show();
        if (QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, kFramedWaitMs))
            return true;
        window.hide();
    }
    return false;
}

bool SaveFramedPicture(QWidget &window, const QString &path)
{
    return QTest::qWaitFor([&] { return ShownAsDrawn(window); }, kOnScreenWaitMs) &&
           ScreenArea(window, window.frameGeometry()).save(path);
}

} // namespace talvo
