// RestoreFolder: a remote folder and its sub-folders into a local folder named
// with the letter case of its "dir.case": the newest version of each file
// inside the date filter, then each sub-folder but "_log". A folder that
// cannot be entered or listed, or whose "dir.case" cannot be fetched, gives
// that result (the latter's local folder is made, but left empty); so does any
// of its sub-folders, although the walk still goes through their siblings. The
// walk's per-file failures are in the log and never stop it.

#include "restore/block_mode.h"
#include "restore/dir_case.h"
#include "restore/restore_job.h"
#include "restore/restore_report.h"
#include "restore/restore_stages.h"
#include "restore/restore_texts.h"
#include "restore/safe_join.h"
#include "restore/walk_versions.h"
#include "session/backup_names.h"
#include "versions/version_date.h"

#include "datamodule/text_helpers.h"
#include "files/file_layer.h"

#include <QFile>

namespace talvo {
namespace {

const QString kLogFolder = QStringLiteral("_log");

QString NameOf(const TJobContext &context, const TElSftpFileInfo &entry)
{
    return context.Tool.FromServerPath(entry.Name);
}

// The folder's "dir.case": the result of fetching it into the temp folder and
// its first line. A folder without one, or whose copy cannot be read, has no
// line.
struct TDirCase {
    int result = rrOk;
    std::optional<QString> firstLine;
};

TDirCase ReadDirCase(TJobContext &context, const std::vector<TElSftpFileInfo> &listing, QStringList &Log)
{
    for (const TElSftpFileInfo &entry : listing) {
        if (context.StopRequested())
            return {};
        if (entry.Attributes.Directory || !IsDirCaseName(NameOf(context, entry)))
            continue;
        const int result = DownloadAndDecode(context, entry, context.Places.TempFolder, Log);
        if (result != rrOk)
            return {result, std::nullopt};
        const QString local = context.Places.TempFolder + CleanBackupName(NameOf(context, entry));
        TDirCase dirCase;
        try {
            dirCase.firstLine = DirCaseFirstLine(ReadFileToString(local));
        } catch (const EFileRead &) {
            // A copy that cannot be read gives no line.
        }
        RemoveQuietly(local);
        return dirCase;
    }
    return {};
}

TNewestVersions ChooseNewest(const TJobContext &context, const std::vector<TElSftpFileInfo> &listing)
{
    TNewestVersions newest;
    for (const TElSftpFileInfo &entry : listing) {
        if (context.StopRequested())
            break;
        if (entry.Attributes.Directory || IsDirCaseName(NameOf(context, entry)))
            continue;
        const TDateTime date = VersionDate(entry);
        if (InsideDateFilter(context, date))
            newest.Offer(entry, date);
    }
    return newest;
}

QStringList SubFolders(const TJobContext &context, const std::vector<TElSftpFileInfo> &listing)
{
    QStringList names;
    for (const TElSftpFileInfo &entry : listing) {
        const QString name = NameOf(context, entry);
        if (entry.Attributes.Directory && name != u"." && name != u".." && name != kLogFolder)
            names.append(name);
    }
    return names;
}

// A block-mode task's versions one by one: a delta may need its referent first.
void RestoreBlockModeVersions(TJobContext &context, const TNewestVersions &newest, const QString &localPath,
                              const std::vector<TElSftpFileInfo> &listing, QStringList &Log)
{
    for (const TNewestVersions::TChoice &choice : newest.Chosen()) {
        if (context.StopRequested())
            break;
        RestoreVersion(context, *choice.entry, localPath, listing, &newest, Log);
    }
}

// The folder's content once entered and listed; the first failing sub-folder's
// result. Each sub-folder is walked from its absolute path, so a failure leaves
// its siblings unaffected.
int RestoreContent(TJobContext &context, const QString &remote, const std::vector<TElSftpFileInfo> &listing,
                   const TLocalFolder &local, QStringList &Log)
{
    const std::optional<QString> localPath = local.Path(*context.Texts());
    if (!localPath) {
        LogFileError(context, remote, Log);
        return rrOk;
    }
    const TNewestVersions newest = ChooseNewest(context, listing);
    if (BlockModeTaskName(remote).isEmpty())
        RestoreChosenVersions(context, newest, *localPath, Log);
    else
        RestoreBlockModeVersions(context, newest, *localPath, listing, Log);
    int result = rrOk;
    for (const QString &name : SubFolders(context, listing)) {
        if (context.StopRequested())
            break;
        context.AddLog(FormatLine(kTextWalking, {remote + name + u'/'}), Log);
        const int folderResult = RestoreFolder(context, remote, name, local, Log);
        if (result == rrOk)
            result = folderResult;
    }
    return result;
}

void CreateOneLevel(const std::optional<QString> &path)
{
    if (path && !LongDirectoryExists(QFile::encodeName(*path).toStdString()))
        LongCreateDir(QFile::encodeName(*path).toStdString());
}

int Walk(TJobContext &context, const QString &Parent, const QString &Name, const TLocalFolder &LocalDir,
         QStringList &Log)
{
    const QString remote = Parent + Name + u'/';
    int result = context.Tool.ChangeAbsDir(Parent + Name);
    if (result == rrOk)
        result = context.Tool.ListFiles(context.Tool.CurrentDir, false);
    const std::vector<TElSftpFileInfo> listing =
        result == rrOk ? context.Tool.Listing : std::vector<TElSftpFileInfo>();
    const TDirCase dirCase = ReadDirCase(context, listing, Log);
    const TLocalFolder local = LocalDir.Child(LocalFolderName(Parent, Name, dirCase.firstLine));
    CreateOneLevel(local.Path(*context.Texts()));
    if (result == rrOk)
        result = dirCase.result;
    if (result == rrOk)
        result = RestoreContent(context, remote, listing, local, Log);
    return result == rrOk ? context.Tool.ChangeAbsDir(Parent) : result;
}

} // namespace

int RestoreFolder(TJobContext &context, const QString &Parent, const QString &Name,
                  const TLocalFolder &LocalDir, QStringList &Log)
{
    if (!IsSafeNameComponent(Name)) {
        LogFileError(context, Parent + Name + u'/', Log);
        return rrOk;
    }
    try {
        return Walk(context, Parent, Name, LocalDir, Log);
    } catch (const std::exception &) {
        return rrFailed;
    }
}

} // namespace talvo
