/*
 * Turns a drop into a plan. The target below the root is checked first, and a refused target ends
 * the plan there. Each dropped path is then sorted into Files or NotSent by its local kind. In a
 * block-mode task, ".delta" names are finally removed from Files.
 */
#include "disk/drop_plan.h"

#include "disk/local_entries.h"
#include "restore/block_mode.h"

#include <QFile>
#include <QFileInfo>

namespace talvo {

namespace {

bool IsSendable(const QString &path)
{
    // Only the File and Folder kinds are sent; every other kind goes to NotSent.
    const TLocalKind kind = LocalKindOf(std::filesystem::path(QFile::encodeName(path).toStdString()));
    return kind == TLocalKind::File || kind == TLocalKind::Folder;
}

} // namespace

TDropPlan PlanDrop(const QString &shownPath, const QString &rowName, const TDisplayNames &names,
                   const QStringList &dropped)
{
    TDropPlan plan;
    const QString belowRoot = DropTargetBelowRoot(shownPath, rowName, names);
    if (!IsUploadTarget(belowRoot)) {
        plan.TargetRefused = true;
        return plan;
    }
    plan.Target = QStringLiteral("/votrecompte") + belowRoot;
    for (const QString &path : dropped)
        (IsSendable(path) ? plan.Files : plan.NotSent) << path;
    plan.StartsJob = !plan.Files.isEmpty();
    // StartsJob is set before the ".delta" removal. A drop of only "a.delta" into a block-mode
    // task therefore starts a job with StartsJob true, Files empty and DeltaFilesLeftOut true.
    if (!plan.StartsJob || BlockModeTaskName(plan.Target).isEmpty())
        return plan;
    const qsizetype before = plan.Files.size();
    plan.Files.removeIf([](const QString &path) { return IsDeltaName(QFileInfo(path).fileName()); });
    plan.DeltaFilesLeftOut = plan.Files.size() != before;
    return plan;
}

} // namespace talvo
