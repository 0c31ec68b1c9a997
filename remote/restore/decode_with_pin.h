#pragma once
// Decoding a downloaded version (the worker's TempFile) into its target with
// the PIN, and the wrong-PIN dialog: skip the file, give up, or try PINs the
// user types until one opens it or the user types none.

#include "restore/decode_kind.h"

#include "jobs/job_context.h"

#include <QString>
#include <QStringList>

namespace talvo {

// 0, 2 (file skipped) or 888 (the failure is in the log). Kind is Zip or Sealed.
int DecodeWithPin(TJobContext &context, TDecodeKind kind, const QString &clean, const QString &target,
                  QStringList &Log);

} // namespace talvo
