#include "widgets/normal_opening.h"

#include <QEvent>
#include <QWidget>

namespace talvo {

namespace {

// Kept by the window. The state is cleared as the window shows: cleared
// while it is hidden, it would have the desktop map the hidden window.
class TNormalOpening : public QObject {
public:
    explicit TNormalOpening(QWidget &window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous show is the desktop restoring the window: no opening.
        const bool opening = watched == &window_ && event->type() == QEvent::Show && !event->spontaneous();
        if (opening && window_.isMinimized())
            window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
        return false;
    }

private:
    QWidget &window_;
};

} // namespace

void OpenNormalEachTime(QWidget &window)
{
    new TNormalOpening(window); // the window owns it
}

} // namespace talvo
