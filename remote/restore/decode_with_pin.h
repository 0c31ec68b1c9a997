#pragma once
// What a decoding attempt's outcome means for the file: a failed extraction
// in the log, or the wrong-PIN dialog: skip the file, give up, or try PINs
// the user types until one opens it or the user types none.

#include "restore/file_decode.h"

#include "jobs/job_context.h"

#include <QStringList>

namespace talvo {

// The job's own hooks: progress shown, an extraction cancelled on Terminate.
TDecodeHooks JobDecodeHooks(TJobContext &context);

// 0, 2 (file skipped) or 888 (the failure is in the log).
int SettleDecode(TJobContext &context, const TFilePlan &plan, const QString &source,
                 const TDecodeOutcome &outcome, QStringList &Log);

} // namespace talvo
