#pragma once
// A dialog's control by object name; a missing one ends the test at once
// rather than failing later on a null pointer.

#include <QPushButton>
#include <QString>
#include <QWidget>

template <typename T = QPushButton>
T &Child(QWidget &window, const QString &name)
{
    auto *child = window.findChild<T *>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return *child;
}
