#pragma once
// A window's control by object name; a missing one ends the test at once,
// since every later step would act on nothing.

#include <QWidget>

namespace talvo::testing_support {

template <typename Control> Control *Find(const QWidget &window, const char *name)
{
    auto *control = window.findChild<Control *>(QLatin1String(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

} // namespace talvo::testing_support
