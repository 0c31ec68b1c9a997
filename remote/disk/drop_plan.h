#pragma once
// What a drop of local files on the main window's list leads to: the upload
// job's target and the files it sends, and what the user is told first. The
// window shows the messages the plan names and starts the job.

#include "disk/upload_target.h"

#include <QStringList>

namespace talvo {

struct TDropPlan {
    // The target takes no files: the user is told so and nothing else happens.
    bool TargetRefused = false;
    // The upload job's target folder: "/votrecompte" + the target below the root.
    QString Target;
    // Dropped links and special files (pipes, devices, sockets), left out:
    // a link is never followed and the others hold no file to send.
    QStringList NotSent;
    // Something was left to send: the job starts, even when the ".delta"
    // rule then leaves Files empty.
    bool StartsJob = false;
    // ".delta" files were left out: the target lies in a block-mode task,
    // whose deltas only the backup program may write.
    bool DeltaFilesLeftOut = false;
    // What the job sends: files and folders, in the order they were dropped.
    QStringList Files;
};

// `shownPath` as the path box shows it, `rowName` the remote name of the row
// under the drop (empty for none), `dropped` the local paths.
TDropPlan PlanDrop(const QString &shownPath, const QString &rowName, const TDisplayNames &names,
                   const QStringList &dropped);

} // namespace talvo
