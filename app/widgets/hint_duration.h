#pragma once
// Keeps every hint of the program up for one duration. Installed once on the
// application, it gives a control that duration at the moment its hint is
// asked for, and Qt then shows the hint for the control's duration: controls
// made later and the controls of every dialog follow too.

#include <QObject>

namespace talvo {

class THintDuration : public QObject {
public:
    // Works while it lives; `parent` owns it.
    THintDuration(int durationMs, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int durationMs_;
};

} // namespace talvo
