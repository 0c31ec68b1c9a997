#pragma once
// Block-mode tasks: a task folder whose name ends in "[b]" keeps one full base
// file and later versions as deltas against it ("<name>.delta"). A delta is
// rebuilt against a local reference copy, the referent, kept in the referents
// folder under the task's name and the file's sub-folders.

#include "sftp/sftp_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace talvo {

// The task folder (second component) of a remote path when it is a block-mode
// task, else empty. Only the lower-case marker counts: the service writes task
// folders in lower case. A path that ends right after the task folder gives empty.
QString BlockModeTaskName(const QString &RemotePath);

// True when the clean name's extension is ".delta" in any letter case.
bool IsDeltaName(const QString &clean);

// The clean name of the file a delta rebuilds: the delta's without ".delta".
QString DeltaOutputName(const QString &deltaClean);

// Where the referent of a delta lies: below the referents folder, the remote
// folder's components after the account root, then the rebuilt file's name.
// Nothing when a component is not a safe local name.
std::optional<QString> ReferentPath(const QString &referentsFolder, const QString &remoteFolder,
                                    const QString &deltaClean);

// The base file of a delta in a listing: the first file whose clean name is
// the rebuilt file's name, which is also the referent's name. A file whose
// name only begins the same way ("clients" for "clients.db") is another file.
const TElSftpFileInfo *FindBaseFile(const std::vector<TElSftpFileInfo> &listing, const QString &deltaClean);

} // namespace talvo
