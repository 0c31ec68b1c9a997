#include "widgets/normal_opening.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace talvo {

namespace {

// Kept by the window. The minimised state is dropped as the program hides
// the window, when its native window is already unmapped: that native
// window goes, so nothing can map it, and the state is cleared on the Qt
// window, which without a native window only stores it, then on the widget,
// whose new native window is made normal and stays unmapped. A native window
// told to leave the minimised state is mapped at once: at the show, that is
// before the desktop has read its states (modal, on top), which then stay
// unset for that opening.
class TNormalOpening : public QObject {
public:
    explicit TNormalOpening(QWidget &window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous hide is the desktop minimising the window: it stays so.
        const bool hiddenByProgram = watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous();
        if (hiddenByProgram && window_.isMinimized())
            DropMinimised();
        return false;
    }

private:
    void DropMinimised()
    {
        const Qt::WindowStates normal = window_.windowState() & ~Qt::WindowMinimized;
        QWindow &window = *window_.windowHandle(); // it has one: only a created window hides
        window.destroy();
        window.setWindowStates(normal);
        window_.setWindowState(normal);
    }

    QWidget &window_;
};

} // namespace

void OpenNormalEachTime(QWidget &window)
{
    new TNormalOpening(window); // the window owns it
}

} // namespace talvo
