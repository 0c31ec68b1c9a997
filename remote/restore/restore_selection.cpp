// RestoreSelection: the restore job. Each selected row in order, while all
// goes well and no stop is asked: a folder is walked, a version restored (a
// refused overwrite, a skipped file and "upload.tmp" let the job go on; the
// user's stop ends it as stopped, not failed). Several versions in a row are
// restored with the read-ahead of a walk. The session goes back to the
// selection's folder, the log is saved as "LastRestore.log", and the job's
// answers, read-ahead sessions and stop request end with it. Files fetched
// ahead that a killed program left in the temp folder go at its start.

#include "restore/ahead_files.h"
#include "restore/block_mode.h"
#include "restore/restore_job.h"
#include "restore/restore_log_file.h"
#include "restore/restore_report.h"
#include "restore/restore_texts.h"
#include "restore/walk_versions.h"
#include "session/backup_names.h"
#include "session/sftp_result.h"


#include <span>

namespace talvo {
namespace {

const QString kLogFolder = QStringLiteral("_log");

// A selected version's result for the job: those that let it go on count as 0.
int ForTheJob(int result)
{
    const bool goesOn = result == rrTmpSkipped || result == rrOverwriteRefused || result == rrFileSkipped;
    return goesOn ? rrOk : result;
}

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
    return ForTheJob(RestoreVersion(context, entry, Dest, listing, nullptr, Log));
}

// A version restored as any other (a block-mode delta needs its referent first).
bool InOrderVersion(const TJobContext &context, const TElSftpFileInfo &entry, const QString &task)
{
    return !entry.Attributes.Directory &&
           (task.isEmpty() || !IsDeltaName(CleanBackupName(context.Tool.FromServerPath(entry.Name))));
}

// Versions in a row of the selection; the first result that fails the job ends them.
int RestoreVersionsInOrder(TJobContext &context, std::span<const TElSftpFileInfo> entries,
                           const QString &Dest, QStringList &Log)
{
    std::vector<TFilePlan> plans;
    for (const TElSftpFileInfo &entry : entries)
        plans.push_back(PlanFile(context, entry, Dest));
    int result = rrOk;
    try {
        RestoreInOrder(context, plans, Log, [&](int version) {
            result = ForTheJob(SettledVersion(version));
            return result == rrOk && !context.StopRequested();
        });
    } catch (const std::exception &) {
        return rrFailed;
    }
    return result;
}

int RestoreEntries(TJobContext &context, const QString &Dest, QStringList &Log)
{
    // The selection's folder listing: the walks below list other folders.
    const std::vector<TElSftpFileInfo> listing = context.Tool.Listing;
    const std::vector<TElSftpFileInfo> &selection = context.Selection;
    const QString task = BlockModeTaskName(context.Tool.GetCurrentDirSlash());
    int result = rrOk;
    for (std::size_t index = 0; index < selection.size() && result == rrOk && !context.StopRequested();) {
        std::size_t end = index;
        while (end < selection.size() && InOrderVersion(context, selection[end], task))
            ++end;
        if (end - index > 1 && !Dest.isEmpty()) {
            result =
                RestoreVersionsInOrder(context, std::span(selection).subspan(index, end - index), Dest, Log);
            index = end;
        } else {
            result = RestoreEntry(context, selection[index], Dest, listing, Log);
            ++index;
        }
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
        RemoveLeftAheadFiles(context.Places.TempFolder);
        result = RestoreEntries(context, Dest, Log);
        context.Tool.ChangeAbsDir(context.CurrentRemoteDir);
        SaveRestoreLog(context.Places.BesideProgramFolder, Log);
    } catch (const std::exception &) {
        result = rrFailed;
    }
    context.ReadAheadLanes.reset();
    context.Answers = {};
    context.ClearStop();
    return result;
}

} // namespace talvo
