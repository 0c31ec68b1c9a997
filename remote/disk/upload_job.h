#pragma once
// The upload job: files and folders dropped on the main window go into the
// online disk, each file first as "upload.tmp", then under its dated name.

#include "jobs/job_context.h"

#include <filesystem>

namespace talvo {

// One file whose dated name is already in the remote folder.
inline constexpr int kAlreadyUploaded = 11;
// An entry the job never sends: not a regular file (a link, a pipe, a device),
// or a name the server would get changed. It is logged with this code and the
// job goes on. The job's own codes lie apart from the session's (srNotReady is
// 8), which fail the job, and from the other jobs' own (up to 1000).
inline constexpr int kNotSent = 1101;

// The job: the context's DroppedFiles into the remote folder Target. A target
// outside the online disk is refused with a message; the job then counts as
// done. Each dropped folder that the server holds afterwards, in full or in
// part, gets a tree node. Returns the failure that ended it.
int UploadDropped(TJobContext &job, const QString &Target);

// Makes the remote folder of a local folder in the current remote folder and
// uploads its content into it; the current folder stays where it was.
int UploadFolder(TJobContext &job, const std::filesystem::path &LocalFolder, QStringList &Log);

// Into the current remote folder: 0, kAlreadyUploaded, kNotSent, or the
// session's failure.
int UploadOneFile(TJobContext &job, const std::filesystem::path &LocalPath);

// Adds the files below a local folder to FilesTotal.
void CountLocalFiles(TJobContext &job, const std::filesystem::path &Folder);

} // namespace talvo
