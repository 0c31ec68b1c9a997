/*
 * Deletes the selected remote entries of the online disk. It first checks that every selected name
 * lies below the online disk, and refuses the whole selection otherwise. Selected folders are then
 * deleted whole and files gathered; the tool goes back to the starting folder, and the gathered
 * files are deleted by absolute path. Each pass stops at the first failure or a stop request. The
 * journal is then recorded and sent, the deleted folders are pruned from the window's tree, and
 * any std::exception becomes kFolderDeleteRaised.
 */
#include "disk/delete_job.h"

#include "disk/deletion_journal.h"
#include "disk/online_disk.h"
#include "disk/remote_folder_delete.h"

#include "session/backup_names.h"
#include "session/sftp_result.h"

#include <algorithm>

namespace talvo {

namespace {

// The job checks on its own what the window should have refused: a delete
// outside the online disk would destroy backups.
bool SelectionInOnlineDisk(const TJobContext &job)
{
    return std::all_of(job.Selection.begin(), job.Selection.end(), [&job](const TElSftpFileInfo &entry) {
        const QString name = job.Tool.FromServerPath(entry.Name);
        // A name holding '/' fails, just as a path outside the online disk does.
        return !name.contains(u'/') && LiesBelowOnlineDisk(job.CurrentRemoteDir + name);
    });
}

void RefuseSelection(TJobContext &job)
{
    job.Window.ShowMessageBox(FormatCatalogueText(job.Text("strsDeleteDenied"), {job.Text("strsPartage")}));
    // ErrorReported marks the refusal as already shown, while the job itself returns srOk.
    job.ErrorReported = true;
}

// Folders first, each as a whole; the selected files are only gathered.
int DeleteSelectedFolders(TJobContext &job, QStringList &log, QStringList &files)
{
    int error = srOk;
    for (const TElSftpFileInfo &entry : job.Selection) {
        if (error != srOk || job.StopRequested())
            break;
        const QString path = job.CurrentRemoteDir + job.Tool.FromServerPath(entry.Name);
        if (entry.Attributes.Directory) {
            error = DeleteRemoteFolder(job, path, log, job.Tool, kAccountRootLength);
            // The path is appended whatever DeleteRemoteFolder returned.
            job.DeletedFolders.append(path);
        } else {
            files.append(path);
        }
    }
    return error;
}

int DeleteSelectedFiles(TJobContext &job, QStringList &log, const QStringList &files)
{
    int error = srOk;
    for (const QString &path : files) {
        if (error != srOk || job.StopRequested())
            break;
        error = job.Tool.DeleteAbsFile(path);
        if (error == srOk) {
            const qsizetype slash = path.lastIndexOf(u'/');
            // The log line drops the first kAccountRootLength characters of the folder part and
            // passes the file name through CleanBackupName.
            job.AddLog(job.Text("strsLogSuppressionDe") + path.left(slash + 1).mid(kAccountRootLength) +
                           CleanBackupName(path.mid(slash + 1)),
                       log);
        }
    }
    return error;
}

int DeleteSteps(TJobContext &job)
{
    job.CurrentRemoteDir = job.Tool.GetCurrentDirSlash();
    if (!SelectionInOnlineDisk(job)) {
        RefuseSelection(job);
        return srOk;
    }
    job.Window.ShowProgressCaption(job.Text("strsSupprSelection"));
    QStringList log;
    QStringList files;
    int error = DeleteSelectedFolders(job, log, files);
    // The tool returns to the starting folder whether or not the folder pass failed.
    job.Tool.ChangeAbsDir(job.CurrentRemoteDir);
    if (error == srOk)
        error = DeleteSelectedFiles(job, log, files);

    // Reached after failures too, so the journal lists what was deleted before the first one.
    job.Window.ShowProgressCaption(job.Text("strsEnvoiFichJournal"));
    RecordAndSendDeletions(job, log);
    job.TreeAlreadyUpdated = true;
    // The tree is pruned here from DeletedFolders, which is then emptied so the next job starts
    // without these paths.
    job.Window.RemoveDeletedTreeNodes(job.DeletedFolders);
    job.DeletedFolders.clear();
    return error;
}

} // namespace

int DeleteSelection(TJobContext &job)
{
    try {
        return DeleteSteps(job);
    } catch (const std::exception &) {
        // Something raised mid-way: whatever it left, the job did not succeed.
        return kFolderDeleteRaised;
    }
}

} // namespace talvo
