/*
 * Restores chosen versions one at a time in plan order, while a TFetchAhead fetches later ones
 * beside them. RestoreChosenVersions builds one plan per chosen entry, and RestoreInOrder moves
 * the fetch-ahead to each index before RestoreOne filters, announces, fetches, and concludes.
 */
#include "restore/walk_versions.h"

#include "restore/fetch_ahead.h"
#include "restore/file_restore.h"
#include "restore/restore_job.h"
#include "restore/restore_stages.h"
#include "session/sftp_result.h"

namespace talvo {
namespace {

int RestoreOne(TJobContext &context, TFetchAhead &ahead, std::size_t index, const TFilePlan &plan,
               QStringList &Log)
{
    // A version outside the date filter counts as rrOk without any fetch.
    if (!InsideDateFilter(context, plan.VersionDate))
        return rrOk;
    const int announced = Announce(context, plan, Log);
    // Runs before the announced result is checked, so it happens even when that file goes no
    // further.
    if (context.Answers.YesToAll)
        ahead.WriteExisting();
    if (announced != rrOk)
        return announced;
    TFetched fetched = ahead.Fetch(index);
    // The files fetched ahead may have taken the room: as many as it needs go.
    if (fetched.Result == srNoSpace)
        fetched = ahead.FetchWithRoom(index, std::move(fetched));
    // Lets Conclude ask the fetch-ahead for decode room at `where`.
    const int concluded = Conclude(context, plan, fetched, Log, [&ahead, index](const QString &where) {
        return ahead.GiveRoomForDecode(index, where);
    });
    if (concluded == rrOk)
        ahead.NoteDecoded(index);
    return concluded;
}

} // namespace

void RestoreInOrder(TJobContext &context, const std::vector<TFilePlan> &plans, QStringList &Log,
                    const std::function<bool(int result)> &goesOn)
{
    // The files fetched ahead go beside the download target: it is settled first.
    PrepareTempFile(context);
    TFetchAhead ahead(context, plans);
    for (std::size_t index = 0; index < plans.size(); ++index) {
        ahead.MoveTo(index);
        // The first false from goesOn stops the loop, and later plans are not restored.
        if (!goesOn(RestoreOne(context, ahead, index, plans[index], Log)))
            break;
    }
}

void RestoreChosenVersions(TJobContext &context, const TNewestVersions &newest, const QString &LocalDir,
                           QStringList &Log)
{
    if (context.StopRequested())
        return;
    std::vector<TFilePlan> plans;
    for (const TNewestVersions::TChoice &choice : newest.Chosen())
        plans.push_back(PlanFile(context, *choice.entry, LocalDir));
    // The result is ignored, so only a stop request ends the loop early.
    RestoreInOrder(context, plans, Log, [&context](int) { return !context.StopRequested(); });
}

} // namespace talvo
