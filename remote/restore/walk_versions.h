#pragma once
// The chosen versions of a walked folder outside block-mode tasks, restored
// with their decoding overlapped: while one version decodes on a second
// thread, the next one downloads. Everything the user sees comes in the same
// order as one by one: a version is announced (its lines, the overwrite
// question) only once the one before it is concluded (its wrong-PIN dialog,
// its lines), even when its bytes have already arrived.

#include "restore/newest_versions.h"

#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

namespace talvo {

void RestoreChosenVersions(TJobContext &context, const TNewestVersions &newest, const QString &LocalDir,
                           QStringList &Log);

} // namespace talvo
