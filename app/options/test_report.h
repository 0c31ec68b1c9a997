#pragma once
// What the settings dialog and the add-account dialog show after a failed
// connection test: the test's log lines in the log window, shown when the
// user asks.

#include "options/message_asker.h"

#include <QStringList>

namespace talvo {

class TInfoWindows;

// A failed test of `dialog`: its log lines are added to the log window, then
// the error box asks `text` with `buttons`; the answer `showsLog` shows the
// log window above the dialog.
void ReportFailedTest(QWidget &dialog, TInfoWindows &windows, const TAskUser &ask, const QString &text,
                      QMessageBox::StandardButtons buttons, QMessageBox::StandardButton showsLog,
                      const QStringList &logLines);

} // namespace talvo
