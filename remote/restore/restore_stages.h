#pragma once
// The stages of restoring one downloaded file: may it be written, fetch it,
// give it its date.

#include "restore/decode_kind.h"

#include "dates/date_time.h"
#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

namespace talvo {

// The overwrite question for an existing target, under the job's answers
// ("Oui pour tous", "Non pour tous"). True when the target may be written.
bool MayWrite(TJobContext &context, const QString &target);

// Clears the worker's download target; when it cannot be deleted, the worker
// switches for good to a numbered name in the settings' TempDir.
void PrepareTempFile(TJobContext &context);

// Downloads the item: a plain copy through a temporary beside its target,
// renamed over it once whole; anything else into the worker's TempFile. An
// SFTP result code.
int Fetch(TJobContext &context, const TElSftpFileInfo &Item, TDecodeKind kind, const QString &target);

// Gives the restored file the date of its version.
void GiveRestoredDate(TJobContext &context, const QString &target, TDateTime versionUtc, QStringList &Log);

void RemoveQuietly(const QString &path);

} // namespace talvo
