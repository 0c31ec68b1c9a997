#pragma once
// Small builders the windows share: each control gets its object name, which
// the tests find it by and the translation retranslates it by.

#include <QLatin1String>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace talvo {

template <typename Widget>
Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A labelled edit appended to the form, wide enough for a whole login,
// server name or reminder.
QLineEdit *AddField(QFormLayout &form, const char *labelName, const char *editName, QWidget *parent);

// A button appended to the row; it does not take Enter from the edits.
QPushButton *AddButton(QHBoxLayout &row, const char *name, QWidget *parent);

// A percentage gauge, empty.
QProgressBar *Gauge(QWidget *parent, const char *name);

} // namespace talvo
