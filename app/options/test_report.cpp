/*
 * Adds a failed test's log lines to the log window before asking the user, then shows that window
 * above `dialog` only when the answer equals `showsLog`.
 */
#include "options/test_report.h"

#include "dialogs/info_windows.h"
#include "dialogs/log_form.h"

namespace talvo {

void ReportFailedTest(QWidget &dialog, TInfoWindows &windows, const TAskUser &ask, const QString &text,
                      QMessageBox::StandardButtons buttons, QMessageBox::StandardButton showsLog,
                      const QStringList &logLines)
{
    windows.Log().AppendLines(logLines);
    if (ask(TMessageKind::Error, text, buttons) == showsLog)
        windows.Log().ShowLog(dialog);
}

} // namespace talvo
