/*
 * Fills the job table with the real restore, delete and upload jobs. The delete takes no argument,
 * so a lambda drops Arg before calling it.
 */
#include "worker/real_jobs.h"

#include "disk/delete_job.h"
#include "disk/upload_job.h"
#include "restore/restore_job.h"

namespace talvo {

TJobTable RealJobTable()
{
    TJobTable jobs;
    jobs.Delete = [](TJobContext &context, const QString &) { return DeleteSelection(context); };
    jobs.Restore = RestoreSelection;
    jobs.Upload = UploadDropped;
    return jobs;
}

} // namespace talvo
