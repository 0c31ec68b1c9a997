#pragma once
// The worker's job table with the real restore, delete and upload jobs.

#include "worker/job_table.h"

namespace talvo {

TJobTable RealJobTable();

} // namespace talvo
