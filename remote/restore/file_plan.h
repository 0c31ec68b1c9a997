#pragma once
// One listed version on its way to a local file: what the restore knows of it
// before anything is asked or fetched.

#include "restore/decode_kind.h"

#include "dates/date_time.h"
#include "jobs/job_context.h"

#include <QString>

#include <optional>

namespace talvo {

struct TFilePlan {
    const TElSftpFileInfo *Item = nullptr;
    QString Name;                  // the remote name
    QString Clean;                 // the local name
    QString RemoteFolder;          // with "/"
    QString LocalDir;              // without "/"
    std::optional<QString> Target; // none: the name is refused
    TDecodeKind Kind = TDecodeKind::Raw;
    bool DirCase = false;
    bool UploadInProgress = false; // "upload.tmp"
    TDateTime VersionDate = 0;

    // Worth fetching before its questions are asked.
    bool Fetchable() const { return Target && !UploadInProgress; }
};

// The item must outlive the plan.
TFilePlan PlanFile(const TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir);

} // namespace talvo
