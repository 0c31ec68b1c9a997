#include "disk/upload_job.h"

#include "disk/local_entries.h"
#include "disk/online_disk.h"
#include "disk/upload_name.h"

#include "session/sftp_result.h"

#include <QFile>

#include <vector>

namespace talvo {

namespace {

QString Shown(const std::filesystem::path &path)
{
    return QString::fromStdString(path.native());
}

std::filesystem::path LocalPathOf(const QString &dropped)
{
    return std::filesystem::path(QFile::encodeName(dropped).toStdString());
}

// The last component, also of a path ending with a separator.
std::filesystem::path FolderName(const std::filesystem::path &folder)
{
    return folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
}

// The log line of one file's result; true when the result lets the job go on:
// a file sent, one already there, or an entry this job never sends.
bool LogFileResult(TJobContext &job, const std::filesystem::path &path, int result, QStringList &log)
{
    if (result == srOk) {
        job.AddLog(job.Text("strsSauvegardeDe") + Shown(path), log);
        return true;
    }
    if (result == kAlreadyUploaded) {
        job.AddLog(job.Text("strsExisteDeja") + Shown(path), log);
        return true;
    }
    job.AddLog(job.Text("strsPasSauv") + Shown(path) + QStringLiteral(" code=%1").arg(result), log);
    return result == kNotSent;
}

int UploadFolderContent(TJobContext &job, const std::filesystem::path &folder, QStringList &log)
{
    int result = srOk;
    std::vector<std::filesystem::path> folders;
    for (const TLocalEntry &entry : ListLocalFolder(folder)) {
        if (job.StopRequested())
            break;
        if (entry.kind == TLocalKind::Folder) {
            folders.push_back(entry.path);
            continue;
        }
        result = UploadOneFile(job, entry.path);
        ++job.FilesDone;
        // A failed file is logged; the others of the folder still go, and the
        // last one's failure is the folder's.
        if (LogFileResult(job, entry.path, result, log))
            result = srOk;
    }
    for (const std::filesystem::path &sub : folders) {
        if (job.StopRequested())
            break;
        result = UploadFolder(job, sub, log);
        if (result != srOk)
            break;
    }
    return result;
}

// A folder whose name would reach the server changed is not sent; its files
// count as handled.
int RefuseFolderName(TJobContext &job, const std::filesystem::path &folder, QStringList &log)
{
    LogFileResult(job, folder, kNotSent, log);
    job.FilesDone += int(CountFilesBelow(folder, [&job] { return job.StopRequested(); }));
    return srOk;
}

struct TFolderSent {
    int result = srOk;
    bool onServer = false; // made, or there already
};

TFolderSent SendFolder(TJobContext &job, const std::filesystem::path &folder, QStringList &log)
{
    const std::filesystem::path name = FolderName(folder);
    if (!ServerCanTake(name))
        return {RefuseFolderName(job, folder, log), false};
    const QString start = job.Tool.CurrentDir;
    const QString remote = job.Tool.GetCurrentDirSlash() + QString::fromStdString(name.native());
    int result = job.Tool.MakeAbsDir(remote);
    const bool onServer = result == srOk || result == srAlreadyExists;
    if (onServer)
        result = job.Tool.ChangeAbsDir(remote);
    if (result == srOk && !job.StopRequested())
        result = UploadFolderContent(job, folder, log);
    job.Tool.ChangeAbsDir(start);
    return {result, onServer};
}

void CountDropped(TJobContext &job, const std::vector<std::filesystem::path> &dropped)
{
    job.FilesTotal = 0;
    job.FilesDone = 0;
    for (const std::filesystem::path &path : dropped) {
        if (LocalKindOf(path) == TLocalKind::Folder)
            CountLocalFiles(job, path);
        else
            ++job.FilesTotal;
    }
}

int UploadEachDropped(TJobContext &job, const std::vector<std::filesystem::path> &dropped,
                      const QString &target, QStringList &log)
{
    int result = srOk;
    for (const std::filesystem::path &path : dropped) {
        if (result != srOk || job.StopRequested())
            break;
        if (LocalKindOf(path) != TLocalKind::Folder) {
            result = UploadOneFile(job, path);
            ++job.FilesDone;
            if (LogFileResult(job, path, result, log))
                result = srOk;
            continue;
        }
        const TFolderSent sent = SendFolder(job, path, log);
        result = sent.result;
        // The tree shows the folder also when part of it failed, but only
        // when the server holds it.
        if (sent.onServer)
            job.Window.AddUploadedFolderNode(QString::fromStdString(FolderName(path).native()), target);
    }
    return result;
}

} // namespace

int UploadOneFile(TJobContext &job, const std::filesystem::path &LocalPath)
{
    job.TransferSize = 0;
    job.Window.ShowFileCount(job.FilesDone, job.FilesTotal);
    if (LocalKindOf(LocalPath) != TLocalKind::File || !ServerCanTake(LocalPath.filename()))
        return kNotSent;
    const QString name = DatedUploadName(LocalPath);

    // One question about the one name instead of a listing of the whole folder.
    TElSftpFileAttributes attributes;
    const int present = job.Tool.GetAttributes(name, attributes);
    if (present == srOk)
        return kAlreadyUploaded;
    if (present != srNotFound)
        return present;

    // A restore's left-over download must not sit in the temp folder meanwhile.
    if (!job.TempFile.isEmpty())
        QFile::remove(job.TempFile);
    std::error_code error;
    job.TransferSize = std::int64_t(std::filesystem::file_size(LocalPath, error));
    int result = job.Tool.UploadFile(LocalPath, QString::fromLatin1(kUploadTempName), Shown(LocalPath));
    if (result == srOk)
        result = job.Tool.RenameFile(QString::fromLatin1(kUploadTempName), name);
    return result;
}

int UploadFolder(TJobContext &job, const std::filesystem::path &LocalFolder, QStringList &Log)
{
    return SendFolder(job, LocalFolder, Log).result;
}

void CountLocalFiles(TJobContext &job, const std::filesystem::path &Folder)
{
    job.FilesTotal += int(CountFilesBelow(Folder, [&job] { return job.StopRequested(); }));
}

int UploadDropped(TJobContext &job, const QString &Target)
{
    int result = job.Tool.ChangeAbsDir(Target);
    job.CurrentRemoteDir = job.Tool.GetCurrentDirSlash();
    if (result != srOk)
        return result;
    if (!LiesInOnlineDisk(job.CurrentRemoteDir)) {
        job.Window.ShowMessageBox(
            FormatCatalogueText(job.Text("strsUploadInterdit"), {u'"' + job.Text("strsPartage") + u'"'}));
        job.ErrorReported = true;
        return srOk;
    }
    std::vector<std::filesystem::path> dropped;
    for (const QString &path : job.DroppedFiles)
        dropped.push_back(LocalPathOf(path));
    CountDropped(job, dropped);
    QStringList log;
    result = UploadEachDropped(job, dropped, Target, log);
    // The user's stop ends the job as stopped, not failed: the connection stays
    // and the completion step sees the request.
    if (result == srStopped && job.StopRequested())
        result = srOk;
    job.FilesTotal = 0;
    job.FilesDone = 0;
    job.TreeAlreadyUpdated = true;
    return result;
}

} // namespace talvo
