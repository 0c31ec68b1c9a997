#pragma once
// The restore's lines: catalogue and fixed texts filled in, and the line that
// counts a file as failed.

#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

namespace talvo {

// "%s" and "%d" of the pattern replaced by the arguments in order.
QString FormatLine(const QString &pattern, const QStringList &arguments);
QString FormatLine(const char *fixedText, const QStringList &arguments);

// The catalogue text of a key filled in.
QString CatalogueLine(const TJobContext &context, const char *key, const QStringList &arguments);

// "Erreur de restauration: <remote path>", and the job will end with the
// error box.
void LogFileError(TJobContext &context, const QString &remotePath, QStringList &Log);

// "Erreur de decryptage du fichier <name> : <detail>" in the job log only.
void LogDecryptError(const TJobContext &context, const QString &clean, const QString &detail,
                     QStringList &Log);

} // namespace talvo
