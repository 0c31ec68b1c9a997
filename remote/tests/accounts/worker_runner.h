#pragma once
// Runs a scenario as the window would: a worker (TBrowserSFTP) on the served set
// with the scenario's PIN, French texts, time zone UTC and date filter; it goes
// to the scenario's folder, lists it, selects the named entries and runs the
// restore job into the destination, through the scripted window, which answers
// the wrong-PIN dialog as the scenario says.

#include "accounts_run.h"

#include "scripted_window.h"
#include "worker/job_table.h"

#include <functional>

namespace talvo::testing_support {

// What a test of its own adds to a run.
struct TRunHooks {
    // Before the worker starts: queue answers, put files in place.
    std::function<void(TScriptedWindow &window, const TScenarioPlaces &places)> Prepare;
    // The session's settings (to go through a relay).
    std::function<void(TSessionSettings &settings)> EditSession;
    // The selection the window hands over (entries no listing could give).
    std::function<void(std::vector<TElSftpFileInfo> &selection)> EditSelection;
    // The user asks to stop at the restore's first progress report.
    bool StopAtFirstProgress = false;
    // After the restore, the worker is asked to list its folder (a connection
    // that was ended lists nothing).
    bool ListAfterRestore = false;
    // After the job: look at what the window saw.
    std::function<void(const TScriptedWindow &window)> Inspect;
};

// `restore` is the restore job the worker runs for jobRestore.
TScenarioRunner WorkerRunner(TJobFunction restore, TRunHooks hooks = {});

} // namespace talvo::testing_support
