/*
 * Builds a version's plan from its listing entry and the session's current folder without any
 * transfer: names, folders, local target, decode kind and flags; a name too long leaves Target
 * empty, so Fetchable is false.
 */
#include "restore/file_plan.h"

#include "restore/dir_case.h"
#include "restore/safe_join.h"
#include "session/backup_names.h"
#include "versions/version_date.h"

namespace talvo {

TFilePlan PlanFile(const TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir)
{
    TFilePlan plan;
    plan.Item = &Item;
    plan.Name = context.Tool.FromServerPath(Item.Name);
    plan.Clean = CleanBackupName(plan.Name);
    plan.RemoteFolder = context.Tool.GetCurrentDirSlash();
    // Drops one trailing slash but keeps a lone "/": "/home/x/" becomes "/home/x" while "/" stays.
    plan.LocalDir = LocalDir.endsWith(u'/') && LocalDir.size() > 1 ? LocalDir.chopped(1) : LocalDir;
    // A remote name longer than a server holds comes from no real listing.
    if (Item.Name.size() <= kNameMaxBytes)
        plan.Target = JoinBelow(plan.LocalDir, plan.Clean);
    plan.Kind = DecodeKindOf(plan.RemoteFolder, plan.Name);
    plan.DirCase = IsDirCaseName(plan.Name);
    plan.UploadInProgress = plan.Name.compare(QLatin1String("upload.tmp"), Qt::CaseInsensitive) == 0;
    plan.VersionDate = VersionDate(Item);
    return plan;
}

} // namespace talvo
