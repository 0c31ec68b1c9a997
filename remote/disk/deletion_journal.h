#pragma once
// After a delete: the "suppression" record in the day's journal, and the
// zipped journal sent to the account's "_log" folder over a second session.

#include "jobs/job_context.h"

namespace talvo {

inline constexpr char kJournalFolder[] = "/votrecompte/_log";

// Nothing without a data module. A journal that cannot be sent leaves no
// trace but its zip beside the journal when the second session did not open.
void RecordAndSendDeletions(TJobContext &job, const QStringList &lines);

} // namespace talvo
