#pragma once
// The delete job: removes the selected remote files and folders of the online
// disk, records them in the journal and sends the journal away.

#include "jobs/job_context.h"

namespace talvo {

// Works on the context's Selection in the tool's current folder. A selection
// reaching outside the online disk deletes nothing: the refusal is shown and
// the job counts as done. Returns the first failure's code; an exception is
// kFolderDeleteRaised.
int DeleteSelection(TJobContext &job);

} // namespace talvo
