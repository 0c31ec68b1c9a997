#pragma once
// Rebuilds a block-mode version from its decoded delta and the referent. The
// output reaches its name only complete; it carries the delta file's date.

#include <QString>

namespace talvo {

enum TApplyDeltaResult : int {
    adOk = 0,
    adDeltaMissing = -1,
    adReferenceMissing = -2,
    adDecodeError = -3,
    adOutputNotCreatable = -4,
};

int ApplyDelta(const QString &DeltaFile, const QString &ReferenceFile, const QString &OutputFile);

} // namespace talvo
