#pragma once
// The chosen versions of a walked folder outside block-mode tasks, restored one
// after the other as one by one: each is announced (its lines, the overwrite
// question), fetched, decoded on the walk's thread with its progress shown, and
// concluded (its wrong-PIN dialog, its lines) before the next is announced.
// Meanwhile the read-ahead (fetch_ahead.h) fetches the next versions, so the
// link stays busy between files.

#include "restore/newest_versions.h"

#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

namespace talvo {

// Throws std::system_error when the read-ahead's threads cannot start.
void RestoreChosenVersions(TJobContext &context, const TNewestVersions &newest, const QString &LocalDir,
                           QStringList &Log);

} // namespace talvo
