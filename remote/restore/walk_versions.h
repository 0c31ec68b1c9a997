#pragma once
// Versions of one remote folder restored in order as one by one: each is
// announced (its lines, the overwrite question), fetched, decoded on the
// calling thread with its progress shown, and concluded (its wrong-PIN dialog,
// its lines) before the next is announced. Meanwhile the read-ahead
// (fetch_ahead.h) fetches the next versions, so the link stays busy between
// files. Both a folder walk and a selection of several versions go this way.
// Versions of a block-mode task that need their referent are not for it.

#include "restore/file_plan.h"
#include "restore/newest_versions.h"

#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace talvo {

// After each version, `goesOn` is given its result (as DownloadAndDecode's; 0
// for a version outside the date filter) and says whether the next one follows.
void RestoreInOrder(TJobContext &context, const std::vector<TFilePlan> &plans, QStringList &Log,
                    const std::function<bool(int result)> &goesOn);

// The chosen versions of a walked folder outside block-mode tasks; they go on
// until a stop request.
void RestoreChosenVersions(TJobContext &context, const TNewestVersions &newest, const QString &LocalDir,
                           QStringList &Log);

} // namespace talvo
