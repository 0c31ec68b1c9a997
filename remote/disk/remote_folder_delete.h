#pragma once
// The recursive delete of one remote folder, straight through the SFTP client:
// every file below it (each logged, "dir.case" files excepted), every
// sub-folder, then the folder itself.

#include "jobs/job_context.h"

namespace talvo {

// Characters of "/votrecompte" plus one: deletion lines show what lies below
// the account's root.
inline constexpr int kAccountRootLength = 13;
// The recursive delete raised: a file could not be removed, or the
// connection went.
inline constexpr int kFolderDeleteRaised = 1000;

// Path: the folder's absolute remote path. RootLen: the characters of the
// paths left out of the log lines. Returns 0, kFolderDeleteRaised, or the
// result of removing the emptied folder.
int DeleteRemoteFolder(TJobContext &job, const QString &Path, QStringList &Log, TSFTPTool &Tool, int RootLen);

} // namespace talvo
