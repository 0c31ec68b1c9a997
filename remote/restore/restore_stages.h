#pragma once
// Stages of restoring one file: may it be written, the download file, its date.

#include "dates/date_time.h"
#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

namespace talvo {

// The window's date filter as published now, on the local version date.
bool InsideDateFilter(const TJobContext &context, TDateTime versionUtc);

// The overwrite question for an existing target, under the job's answers
// ("Oui pour tous", "Non pour tous"). True when the target may be written.
bool MayWrite(TJobContext &context, const QString &target);

// Clears the worker's download target; when it cannot be deleted (a folder of
// that name, say), the worker switches for good to a numbered name in the
// fall-back folder, the first free one from a random number on, created there
// empty, exclusively and never through a link. When every number is taken the
// target stays as it was.
void PrepareTempFile(TJobContext &context);

// Gives the restored file the date of its version.
void GiveRestoredDate(TJobContext &context, const QString &target, TDateTime versionUtc, QStringList &Log);

void RemoveQuietly(const QString &path);

} // namespace talvo
