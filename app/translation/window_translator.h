#pragma once
// Retranslation by object name: every control of a window whose object name
// is a key of its tables gets the text of that key in the chosen language.
// Captions become a control's text (a window's title for the window's own
// class name), hints its tool tip, fonts its face, other strings the Qt
// property named after the ".", and collections a column header
// ("name.Columns[2].Caption"). Keys without a control are left alone, and so
// are controls without a key: they keep the text they have.

#include "translation/window_tables.h"

#include <QString>

class QWidget;

namespace talvo {

// The key of a window in its table: its class name without namespace.
QString WindowKey(const QWidget &window);

// Earlier tables win over later ones for the same key.
void RetranslateWindow(QWidget &window, const TableList &tables, Language language);

} // namespace talvo
