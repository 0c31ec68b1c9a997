// DownloadAndDecode: one listed remote file of the session's current folder
// becomes a local file under its clean name: name checked, overwrite asked,
// fetched, decoded by its name, dated, logged. The target is only ever
// replaced by a complete file.

#include "restore/decode_with_pin.h"
#include "restore/dir_case.h"
#include "restore/restore_job.h"
#include "restore/restore_report.h"
#include "restore/restore_stages.h"
#include "restore/safe_join.h"
#include "session/backup_names.h"
#include "versions/version_date.h"

#include "files/file_layer.h"

#include <QFile>

namespace talvo {
namespace {

// Above this size the log says which file is being handled.
constexpr std::uint64_t kQuietSize = 256 * 1024;

bool IsUploadInProgress(const QString &name)
{
    return name.compare(QLatin1String("upload.tmp"), Qt::CaseInsensitive) == 0;
}

std::int64_t LocalSize(const QString &path)
{
    return GetFileSize64(QFile::encodeName(path).toStdString());
}

// Fetches and decodes into the target; 0, 2, 888 or an SFTP result code.
int FetchAndDecode(TJobContext &context, const TElSftpFileInfo &Item, TDecodeKind kind, const QString &clean,
                   const QString &target, QStringList &Log)
{
    PrepareTempFile(context);
    context.TransferSize = std::int64_t(Item.Attributes.Size);
    context.MarkTick();
    int result = Fetch(context, Item, kind, target);
    context.TransferSize = LocalSize(kind == TDecodeKind::Raw ? target : context.TempFile);
    context.MarkTick();
    if (result == rrOk && kind != TDecodeKind::Raw)
        result = DecodeWithPin(context, kind, clean, target, Log);
    RemoveQuietly(context.TempFile);
    return result;
}

} // namespace

int DownloadAndDecode(TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir, QStringList &Log)
{
    if (LocalDir.isEmpty())
        return rrFailed;
    const QString localDir = LocalDir.endsWith(u'/') && LocalDir.size() > 1 ? LocalDir.chopped(1) : LocalDir;
    const QString remoteFolder = context.Tool.GetCurrentDirSlash();
    const QString name = context.Tool.FromServerPath(Item.Name);
    const QString clean = CleanBackupName(name);
    if (IsUploadInProgress(name)) {
        context.AddLog(context.Text("strsIgnoreTmp") + QStringLiteral(" [") + localDir + u'/' + clean + u']', Log);
        context.RestoreHadErrors = true;
        return rrTmpSkipped;
    }
    const std::optional<QString> target = JoinBelow(localDir, clean);
    if (!target) {
        LogFileError(context, remoteFolder + clean, Log);
        return rrDecodeFailed;
    }
    const TDateTime versionDate = VersionDate(Item);
    if (Item.Attributes.Size > kQuietSize)
        context.AddLog(CatalogueLine(context, "strsTraitementDe", {remoteFolder + clean}), Log);
    const bool dirCase = IsDirCaseName(name);
    if (!dirCase && !MayWrite(context, *target))
        return rrOverwriteRefused;

    const int result = FetchAndDecode(context, Item, DecodeKindOf(remoteFolder, name), clean, *target, Log);
    if (result != rrOk) {
        LogFileError(context, remoteFolder + clean, Log);
        return result;
    }
    if (!dirCase)
        context.AddLog(CatalogueLine(context, "strsLogRecupDe", {remoteFolder + clean}), Log);
    GiveRestoredDate(context, *target, versionDate, Log);
    return rrOk;
}

} // namespace talvo
