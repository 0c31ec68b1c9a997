/*
 * Deletes one remote folder depth first through the SFTP client. The folder's listing is read
 * whole, and each file is removed and logged. Each sub-folder goes back through
 * DeleteRemoteFolder, and the emptied folder is removed last. Folder paths carry a trailing "/" so
 * entry names are appended directly. A stop request ends the walk and keeps the folder. An
 * exception while listing or removing content becomes kFolderDeleteRaised, while a refused removal
 * of the folder itself becomes a result code.
 */
#include "disk/remote_folder_delete.h"

#include "session/backup_names.h"
#include "session/sftp_result.h"
#include "sftp/sftp_error.h"

namespace talvo {

namespace {

// The session tool's result code of a failure of the client.
int ResultOf(const ESftpError &error)
{
    // Only the two failure kinds the session tool names get their own code; every other failure is
    // a plain error.
    switch (error.Failure()) {
    case TSftpFailure::NoSuchFile:
        return srNotFound;
    case TSftpFailure::PermissionDenied:
        return srDenied;
    default:
        return srError;
    }
}

std::vector<TElSftpFileInfo> ReadWholeFolder(TSFTPTool &tool, const QString &folder)
{
    // The whole listing is read before any removal, so the deletes cannot disturb the entries
    // still to be visited.
    const TSftpHandle handle = tool.Client.OpenDirectory(tool.ToServerPath(folder));
    return tool.Client.ReadDirectory(handle);
}

void RemoveContent(TJobContext &job, const QString &folder, QStringList &log, TSFTPTool &tool, int rootLen)
{
    for (const TElSftpFileInfo &entry : ReadWholeFolder(tool, folder)) {
        if (job.StopRequested())
            return;
        const QString name = tool.FromServerPath(entry.Name);
        // The self and parent entries would otherwise send the walk back up or round in a loop.
        if (name == u"." || name == u"..")
            continue;
        const QString full = folder + name;
        if (entry.Attributes.Directory) {
            // A sub-folder that stays makes the removal of this one fail.
            DeleteRemoteFolder(job, full, log, tool, rootLen);
            continue;
        }
        tool.Client.RemoveFile(tool.ToServerPath(full));
        // With rootLen 13, folder "/votrecompte/_share/x/" and file "a.txt", the line ends with
        // "_share/x/a.txt", the name cleaned of any backup decoration.
        const QString clean = CleanBackupName(name);
        // The folder's letter case is no user file.
        if (clean.toLower() != u"dir.case")
            job.AddLog(job.Text("strsLogSuppressionDe") + folder.mid(rootLen) + clean, log);
    }
}

int RemoveEmptiedFolder(TJobContext &job, const QString &folder, QStringList &log, TSFTPTool &tool,
                        int rootLen)
{
    try {
        // chopped(1) drops the trailing "/" that every folder path carries inside this code.
        tool.Client.RemoveDirectory(tool.ToServerPath(folder.chopped(1)));
    } catch (const ESftpError &error) {
        // No line: the journal records only what is really gone.
        return ResultOf(error);
    }
    // rootLen - 1 keeps the "/" before the online disk: "/votrecompte/_share/x/" gives
    // "/_share/x/".
    job.AddLog(job.Text("strsLogSuppressionDe") + folder.mid(rootLen - 1), log);
    return srOk;
}

} // namespace

int DeleteRemoteFolder(TJobContext &job, const QString &Path, QStringList &Log, TSFTPTool &Tool, int RootLen)
{
    // Both "a/b" and "a/b/" become "a/b/", which the content walk and the log lines rely on.
    const QString folder = Path.endsWith(u'/') ? Path : Path + u'/';
    try {
        RemoveContent(job, folder, Log, Tool, RootLen);
        // A stop after the content leaves the folder in place and still answers srOk.
        if (job.StopRequested())
            return srOk;
        return RemoveEmptiedFolder(job, folder, Log, Tool, RootLen);
    } catch (const std::exception &) {
        return kFolderDeleteRaised;
    }
}

} // namespace talvo
