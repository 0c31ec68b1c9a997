#include "widgets/hint_duration.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace talvo {

THintDuration::THintDuration(int durationMs, QObject *parent) : QObject(parent), durationMs_(durationMs)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool THintDuration::eventFilter(QObject *watched, QEvent *event)
{
    // A hint asked of a control without one goes on to its parents, each
    // passing here, so the control that shows it has the duration too.
    if (event->type() == QEvent::ToolTip && watched->isWidgetType())
        static_cast<QWidget *>(watched)->setToolTipDuration(durationMs_);
    return QObject::eventFilter(watched, event);
}

} // namespace talvo
