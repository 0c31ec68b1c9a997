#pragma once
// The restore job: brings the selected rows back to a local destination:
// single versions, and whole folders with their sub-folders, keeping for each
// file of a folder the newest version inside the date filter.
//
// Results (0 success):
//   0    restored; also skipped by the date filter, a base file left to its
//        delta twin in a walk, and a refused outside name (logged, counted
//        as that file's error)
//   1    the target exists and the user did not allow overwriting it
//   2    the user chose "Passer ce fichier" in the wrong-PIN dialog
//   888  decoding failed and the failure is in the job log
//   900  "upload.tmp" skipped
//   -1   no local folder, the referent's base file was not found, an exception
//   -1..-4 from ApplyDelta; SFTP result codes from the download (srStopped:
//        a download the user's stop request cancelled, logged as a stop,
//        not as the file's error)
// A non-zero result of RestoreSelection fails the job, which ends the
// connection; a user's stop ends it with 0, the completion step learning of
// the stop. Questions go through the window and a stop request ends the walks
// at their next step.

#include "restore/local_folder.h"
#include "restore/newest_versions.h"

#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace talvo {

enum TRestoreResult : int {
    rrOk = 0,
    rrOverwriteRefused = 1,
    rrFileSkipped = 2,
    rrDecodeFailed = 888,
    rrTmpSkipped = 900,
    rrFailed = -1,
};

// The job; Dest is the local destination folder.
int RestoreSelection(TJobContext &context, const QString &Dest);

// Restores the remote sub-folder Name of the remote folder Parent (ending with
// "/") into a folder of LocalDir. Leaves the session in Parent on success.
int RestoreFolder(TJobContext &context, const QString &Parent, const QString &Name,
                  const TLocalFolder &LocalDir, QStringList &Log);

// Restores one listed version of the session's current folder into LocalDir.
// Listing is that folder's listing (for the base file of a delta); Walk is the
// newest-version choice of the folder walk the version belongs to, null at the
// top level.
int RestoreVersion(TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir,
                   const std::vector<TElSftpFileInfo> &Listing, const TNewestVersions *Walk,
                   QStringList &Log);

// A version's result as RestoreVersion gives it: a decoding failure is
// already in the log, so the job goes on.
int SettledVersion(int result);

// Downloads one listed file of the session's current folder and decodes it
// into LocalDir under its clean name.
int DownloadAndDecode(TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir,
                      QStringList &Log);

} // namespace talvo
