#pragma once
// The pending-step state machine of the browsing view. After every job the
// worker hands over to the completion step, which moves the machine by
// exactly one step and names the job that runs next:
//
//   at entry  effect                 next job               after
//   0         none                   none                   0
//   1         (home folder learnt)   jobChangeDir, the      3
//                                    folder to return to
//   2         the listing is shown   none                   0
//   3         (folder changed)       jobList                2
//   4, 5, 7   end-of-task message    jobList                2
//             armed unless an error
//             or a stop
//
// The user's navigation starts a job only while the machine is idle (step 0)
// and connected, and sets step 3 before the job is posted.

#include "browse/small_data.h"
#include "jobs/browser_window.h"

#include <optional>

namespace talvo {

enum TPendingStep : int {
    stepIdle = 0,
    stepConnected = 1,
    stepShowListing = 2,
    stepChangedDir = 3,
    stepDeleted = 4,
    stepRestored = 5,
    stepUploaded = 7,
};

struct TStepOutcome {
    bool ShowListing = false;   // fill the list and tree from the listing
    bool ArmEndMessage = false; // start the end-of-task timer
    bool EndJobDisplay = false; // a delete, restore or upload ended: reset the gauge and panels
    std::optional<TJobRequest> Next;
};

class TBrowseSteps {
public:
    int PendingStep() const { return pendingStep_; }
    int FolderDepth() const { return folderDepth_; }
    bool TreeAlreadyUpdated() const { return treeAlreadyUpdated_; }

    // A command of the window started a job; the step it waits for.
    void JobStarted(int step) { pendingStep_ = step; }
    // The connection ended or restarted: back at the account root, idle.
    void Reset();

    // The completion step; Done.CurrentRemoteDir is the folder to return to.
    TStepOutcome JobDone(const TJobDone &Done);
    // The shown listing is done with (end of step 2).
    void ListingShown();

    // List double-click on a row; nothing for a version row, while a job is
    // pending or when not connected.
    std::optional<TJobRequest> OpenRow(const TSmall &row, bool connected);
    // Tree click on the node of `path`, `depth` parent steps below the root.
    std::optional<TJobRequest> OpenNode(const QString &path, int depth, bool connected);

private:
    int pendingStep_ = stepIdle;
    int folderDepth_ = 0;
    bool treeAlreadyUpdated_ = false;
};

} // namespace talvo
