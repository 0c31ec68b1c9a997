#include "restore/walk_versions.h"

#include "restore/fetch_ahead.h"
#include "restore/file_restore.h"
#include "restore/restore_job.h"
#include "restore/restore_stages.h"

namespace talvo {
namespace {

std::vector<TFilePlan> PlanAll(const TJobContext &context, const TNewestVersions &newest,
                               const QString &localDir)
{
    std::vector<TFilePlan> plans;
    for (const TNewestVersions::TChoice &choice : newest.Chosen())
        plans.push_back(PlanFile(context, *choice.entry, localDir));
    return plans;
}

// The version's result is in the log; false once a stop request ends the walk.
bool RestoreOne(TJobContext &context, TFetchAhead &ahead, std::size_t index, const TFilePlan &plan,
                QStringList &Log)
{
    if (!InsideDateFilter(context, plan.VersionDate))
        return true;
    const int announced = Announce(context, plan, Log);
    if (context.Answers.NoToAll)
        ahead.SkipExisting();
    if (context.StopRequested() || announced != rrOk)
        return !context.StopRequested();
    std::optional<TFetched> fetched = ahead.Take(index);
    if (!fetched) {
        PrepareTempFile(context);
        fetched = FetchFile(context, plan, context.TempFile);
    }
    Conclude(context, plan, *fetched, Log);
    return true;
}

} // namespace

void RestoreChosenVersions(TJobContext &context, const TNewestVersions &newest, const QString &LocalDir,
                           QStringList &Log)
{
    const std::vector<TFilePlan> plans = PlanAll(context, newest, LocalDir);
    // The files fetched ahead go beside the download target: it is settled first.
    PrepareTempFile(context);
    TFetchAhead ahead(context, plans);
    for (std::size_t index = 0; index < plans.size(); ++index) {
        if (context.StopRequested())
            break;
        ahead.MoveTo(index);
        if (!RestoreOne(context, ahead, index, plans[index], Log))
            break;
    }
}

} // namespace talvo
