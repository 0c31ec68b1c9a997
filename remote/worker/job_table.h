#pragma once
// The jobs that live in their own libraries (restore, delete, upload), handed
// to the worker when it is made, so the worker builds without them.
// Each returns 0 on success; any other result fails the job and ends the
// connection.

#include "jobs/job_context.h"

#include <functional>

namespace talvo {

// The job's argument: the local destination of a restore, the remote target
// of an upload; unused by the delete.
using TJobFunction = std::function<int(TJobContext &, const QString &Arg)>;

struct TJobTable {
    TJobFunction Delete;
    TJobFunction Restore;
    TJobFunction Upload;
};

} // namespace talvo
