#pragma once
// What one restore job left besides the files: its result and what the stand-in
// window was asked to show.

#include <QString>
#include <QStringList>

namespace talvo::testing_support {

struct TScenarioOutcome {
    QString runError;         // not empty: the job could not be run at all
    int jobResult = 0;        // the restore job's result
    bool errorBoxShown = false; // the end-of-job error box
    int pinDialogsShown = 0;  // the wrong-PIN dialog
    bool listedAfterwards = false; // the worker listed its folder after the job (when asked)
    QStringList log;          // the job's log lines, shown when the scenario fails
};

} // namespace talvo::testing_support
