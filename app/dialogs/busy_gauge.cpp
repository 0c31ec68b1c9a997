/*
 * Animates a progress bar while work runs: a 50 ms timer calls Step, which moves the tick on with
 * NextBusyTick and shows it on the bar.
 */
#include "dialogs/busy_gauge.h"

#include <QProgressBar>

namespace talvo {

int NextBusyTick(int tick)
{
    // The tick wraps after 100, for example 99 gives 100 and 100 gives 0.
    return tick + 1 > 100 ? 0 : tick + 1;
}

TBusyGauge::TBusyGauge(QProgressBar &gauge, QObject *parent) : QObject(parent), gauge_(gauge), timer_(this)
{
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, &TBusyGauge::Step);
}

void TBusyGauge::SetEnabled(bool enabled)
{
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void TBusyGauge::Step()
{
    tick_ = NextBusyTick(tick_);
    gauge_.setValue(tick_);
}

} // namespace talvo
