// RestoreVersion: one listed version into a local folder, when it lies inside
// the date filter. A delta version of a block-mode task is rebuilt against its
// referent, which is first fetched from the base file when missing; in a
// folder walk, a base file whose delta is restored too is left to it.

#include "restore/apply_delta.h"
#include "restore/block_mode.h"
#include "restore/restore_job.h"
#include "restore/restore_report.h"
#include "restore/restore_stages.h"
#include "restore/restore_texts.h"
#include "restore/safe_join.h"
#include "session/backup_names.h"
#include "session/sftp_result.h"
#include "versions/version_date.h"

#include "files/file_layer.h"

#include <QFile>
#include <QFileInfo>

namespace talvo {
namespace {

bool IsFile(const QString &path)
{
    return LongFileExists(QFile::encodeName(path).toStdString());
}

// Makes sure the referent exists; 0, or the failure's result (already logged).
int FetchReferent(TJobContext &context, const QString &referent, const QString &clean,
                  const std::vector<TElSftpFileInfo> &Listing, QStringList &Log)
{
    if (IsFile(referent))
        return rrOk;
    const TElSftpFileInfo *base = FindBaseFile(Listing, clean);
    if (!base) {
        context.AddLog(FormatLine(kTextReferentMissing, {referent}), Log);
        return rrFailed;
    }
    const QString folder = QFileInfo(referent).path();
    LongForceDirectories(QFile::encodeName(folder).toStdString());
    const int result = DownloadAndDecode(context, *base, folder, Log);
    if (result != rrOk)
        RemoveQuietly(referent);
    // A stopped download is already in the log as a stop, not as a failure.
    if (result != rrOk && result != srStopped)
        context.AddLog(FormatLine(kTextReferentFailed, {referent, QString::number(result)}), Log);
    return result;
}

int RestoreDelta(TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir,
                 const QString &clean, const std::vector<TElSftpFileInfo> &Listing, QStringList &Log)
{
    const QString remoteFolder = context.Tool.GetCurrentDirSlash();
    const std::optional<QString> referent = ReferentPath(context.Places.ReferentsFolder, remoteFolder, clean);
    const std::optional<QString> delta = JoinBelow(LocalDir, clean);
    const std::optional<QString> output = JoinBelow(LocalDir, DeltaOutputName(clean));
    if (!referent || !delta || !output) {
        LogFileError(context, remoteFolder + clean, Log);
        return rrOk;
    }
    // A referent that cannot be had fails the version whatever its result.
    int result = FetchReferent(context, *referent, clean, Listing, Log);
    if (result != rrOk)
        return result;
    // The rebuilt file is what replaces the user's copy: the question is about it.
    if (!MayWrite(context, *output))
        return rrOverwriteRefused;
    result = DownloadAndDecode(context, Item, LocalDir, Log);
    if (result != rrOk)
        return SettledVersion(result); // an existing file of the delta's name is the user's: it stays
    result = ApplyDelta(*delta, *referent, *output);
    RemoveQuietly(*delta);
    // A version that could not be rebuilt is that file's failure, not a silent gap.
    if (result != adOk)
        LogFileError(context, remoteFolder + DeltaOutputName(clean), Log);
    return result;
}

} // namespace

int SettledVersion(int result)
{
    return result == rrDecodeFailed ? rrOk : result;
}

int RestoreVersion(TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir,
                   const std::vector<TElSftpFileInfo> &Listing, const TNewestVersions *Walk, QStringList &Log)
{
    try {
        if (LocalDir.isEmpty())
            return rrFailed;
        const QString localDir =
            LocalDir.endsWith(u'/') && LocalDir.size() > 1 ? LocalDir.chopped(1) : LocalDir;
        const QString task = BlockModeTaskName(context.Tool.GetCurrentDirSlash());
        const QString clean = CleanBackupName(context.Tool.FromServerPath(Item.Name));
        if (!InsideDateFilter(context, VersionDate(Item)))
            return rrOk;
        if (!task.isEmpty() && IsDeltaName(clean))
            return RestoreDelta(context, Item, localDir, clean, Listing, Log);
        if (!task.isEmpty() && Walk && Walk->HasDeltaTwin(clean))
            return rrOk;
        return SettledVersion(DownloadAndDecode(context, Item, localDir, Log));
    } catch (const std::exception &) {
        return rrFailed;
    }
}

} // namespace talvo
