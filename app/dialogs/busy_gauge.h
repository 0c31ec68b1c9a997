#pragma once
// The busy animation (Timer1): every 50 ms the gauge moves one step,
// 1, 2, ..., 100, then 0 and on again.

#include <QObject>
#include <QTimer>

class QProgressBar;

namespace talvo {

// The step after `tick`.
int NextBusyTick(int tick);

class TBusyGauge : public QObject {
public:
    TBusyGauge(QProgressBar &gauge, QObject *parent);

    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.isActive(); }
    int Tick() const { return tick_; }
    // One step, as the timer makes it.
    void Step();

private:
    QProgressBar &gauge_;
    QTimer timer_;
    int tick_ = 0;
};

} // namespace talvo
