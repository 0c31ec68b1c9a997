/*
 * Fills catalogue and fixed texts through FormatCatalogueText and writes the restore's two error
 * lines: a file error goes through the context's AddLog and marks the job as having errors, and a
 * decrypt error is appended to the list alone.
 */
#include "restore/restore_report.h"

#include "session/session_log.h"

namespace talvo {

QString FormatLine(const QString &pattern, const QStringList &arguments)
{
    return FormatCatalogueText(pattern, arguments);
}

QString FormatLine(const char *fixedText, const QStringList &arguments)
{
    // The fixed texts hold accented French as UTF-8, so they are decoded as UTF-8 and not as
    // Latin-1.
    return FormatCatalogueText(QString::fromUtf8(fixedText), arguments);
}

QString CatalogueLine(const TJobContext &context, const char *key, const QStringList &arguments)
{
    return FormatLine(context.Text(key), arguments);
}

void LogFileError(TJobContext &context, const QString &remotePath, QStringList &Log)
{
    context.AddLog(CatalogueLine(context, "strsErreurRecupDe", {remotePath}), Log);
    // RestoreSelection clears this at its start, so it only reflects the current job's files.
    context.RestoreHadErrors = true;
}

void LogDecryptError(const TJobContext &context, const QString &clean, const QString &detail,
                     QStringList &Log)
{
    Log.append(CatalogueLine(context, "strsDecryptError", {clean, detail}));
}

} // namespace talvo
