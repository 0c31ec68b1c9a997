// RestoreSelection: the restore job. Each selected row in order, while all
// goes well and no stop is asked: a folder is walked, a version restored (a
// refused overwrite, a skipped file and "upload.tmp" let the job go on; the
// user's stop ends it as stopped, not failed). The session goes back to the
// selection's folder, the log is saved as "LastRestore.log", and the job's
// answers and stop request end with it.

#include "restore/restore_job.h"
#include "restore/restore_log_file.h"
#include "restore/restore_report.h"
#include "restore/restore_texts.h"
#include "session/sftp_result.h"

namespace talvo {
namespace {

const QString kLogFolder = QStringLiteral("_log");

int RestoreEntry(TJobContext &context, const TElSftpFileInfo &entry, const QString &Dest,
                 const std::vector<TElSftpFileInfo> &listing, QStringList &Log)
{
    const QString parent = context.CurrentRemoteDir;
    const QString name = context.Tool.FromServerPath(entry.Name);
    if (entry.Attributes.Directory) {
        // The deletion journals are never restored.
        if (name == kLogFolder)
            return rrOk;
        context.AddLog(FormatLine(kTextRestoringSelected, {parent + name + u'/'}), Log);
        return RestoreFolder(context, parent, name, TLocalFolder(Dest), Log);
    }
    const int result = RestoreVersion(context, entry, Dest, listing, nullptr, Log);
    const bool goesOn = result == rrTmpSkipped || result == rrOverwriteRefused || result == rrFileSkipped;
    return goesOn ? rrOk : result;
}

int RestoreEntries(TJobContext &context, const QString &Dest, QStringList &Log)
{
    // The selection's folder listing: the walks below list other folders.
    const std::vector<TElSftpFileInfo> listing = context.Tool.Listing;
    int result = rrOk;
    for (const TElSftpFileInfo &entry : context.Selection) {
        if (result != rrOk || context.StopRequested())
            break;
        result = RestoreEntry(context, entry, Dest, listing, Log);
        // The user's stop ends the job as stopped, not failed; the loop sees the request.
        if (result == srStopped && context.StopRequested())
            result = rrOk;
    }
    return result;
}

} // namespace

int RestoreSelection(TJobContext &context, const QString &Dest)
{
    int result = rrOk;
    QStringList Log;
    try {
        context.NewPinText.clear();
        context.RestoreHadErrors = false;
        context.CurrentRemoteDir = context.Tool.GetCurrentDirSlash();
        result = RestoreEntries(context, Dest, Log);
        context.Tool.ChangeAbsDir(context.CurrentRemoteDir);
        SaveRestoreLog(context.Places.BesideProgramFolder, Log);
    } catch (const std::exception &) {
        result = rrFailed;
    }
    context.Answers = {};
    context.ClearStop();
    return result;
}

} // namespace talvo
