#include "widgets/hiding_place.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace talvo {

namespace {

// Kept by the window. The place is the client area's, as Qt reports it and
// as QWindow takes it, so the desktop's frame never shifts it. It is given
// as the window shows, before its native window is mapped; the desktop's
// own hiding and showing (minimising) are left alone.
class THidingPlace : public QObject {
public:
    explicit THidingPlace(QWidget &window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &window_ || event->spontaneous())
            return false;
        if (event->type() == QEvent::Hide && window_.windowHandle()->isExposed())
            place_ = window_.geometry();
        else if (event->type() == QEvent::Show && place_)
            window_.windowHandle()->setGeometry(*std::exchange(place_, std::nullopt));
        return false;
    }

private:
    QWidget &window_;
    std::optional<QRect> place_;
};

} // namespace

void ReturnWhereHidden(QWidget &window)
{
    new THidingPlace(window); // the window owns it
}

} // namespace talvo
