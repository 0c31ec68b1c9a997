/*
 * Moves the browsing view's pending-step machine: each finished job advances the step once and may
 * name the next job. The user's navigation starts a folder change only from idle while connected,
 * and it keeps the folder depth that the listing uses for its parent row.
 */
#include "browse/browse_steps.h"

namespace talvo {

namespace {

TJobRequest Request(int code, const QString &arg = {})
{
    TJobRequest request;
    request.Code = code;
    request.Arg = arg;
    return request;
}

bool EndsTask(int step)
{
    return step == stepDeleted || step == stepRestored || step == stepUploaded;
}

} // namespace

void TBrowseSteps::Reset()
{
    pendingStep_ = stepIdle;
    folderDepth_ = 0;
    treeAlreadyUpdated_ = false;
}

TStepOutcome TBrowseSteps::JobDone(const TJobDone &Done)
{
    TStepOutcome outcome;
    // The flag is only ever set here; it is cleared when the listing is shown or on reset.
    if (Done.TreeAlreadyUpdated)
        treeAlreadyUpdated_ = true;
    // At step 2 the outcome only asks for the listing to be shown; the step stays at 2 until
    // ListingShown.
    if (pendingStep_ == stepShowListing) {
        outcome.ShowListing = true;
        return outcome;
    }
    if (EndsTask(pendingStep_)) {
        pendingStep_ = stepShowListing;
        outcome.EndJobDisplay = true;
        // For example, an upload that ends with ErrorReported set still lists the folder but arms
        // no end message.
        outcome.ArmEndMessage = !Done.ErrorReported && !Done.Stopped;
        outcome.Next = Request(jobList);
    } else if (pendingStep_ == stepChangedDir) {
        pendingStep_ = stepShowListing;
        outcome.Next = Request(jobList);
    } else if (pendingStep_ == stepConnected) {
        pendingStep_ = stepChangedDir;
        outcome.Next = Request(jobChangeDir, Done.CurrentRemoteDir);
    }
    return outcome;
}

void TBrowseSteps::ListingShown()
{
    pendingStep_ = stepIdle;
    treeAlreadyUpdated_ = false;
}

std::optional<TJobRequest> TBrowseSteps::OpenRow(const TSmall &row, bool connected)
{
    if (!connected || pendingStep_ != stepIdle)
        return std::nullopt;
    if (row.IsParentRow()) {
        --folderDepth_;
        pendingStep_ = stepChangedDir;
        return Request(jobChangeDir, QStringLiteral(".."));
    }
    // A file row, or a row without an entry, opens nothing and leaves the step idle.
    if (!row.IsFolder() || !row.Entry)
        return std::nullopt;
    ++folderDepth_;
    pendingStep_ = stepChangedDir;
    return Request(jobChangeDir, row.Name);
}

std::optional<TJobRequest> TBrowseSteps::OpenNode(const QString &path, int depth, bool connected)
{
    if (!connected || pendingStep_ != stepIdle)
        return std::nullopt;
    // A tree click replaces the depth with the node's own depth, because the jump is to an
    // absolute path.
    folderDepth_ = depth;
    pendingStep_ = stepChangedDir;
    return Request(jobChangeAbsDir, path);
}

} // namespace talvo
