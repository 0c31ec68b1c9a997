#pragma once
// Every file the restore gives the user is written under a temporary name
// beside its target and renamed over it only once complete: a cancel, a cut
// connection or a failed decode never replaces or truncates an existing copy.
// This is the one place that says which helper does it.

#include "common/replacement_file.h"

#include <QString>

#include <memory>

namespace talvo {

using TRestoreReplacement = TReplacementFile;

// An empty temporary file beside the target; raises std::system_error when it
// cannot be made. Path() is where to write, Commit() renames it over the
// target, and the destructor removes it unless committed.
std::unique_ptr<TRestoreReplacement> MakeReplacement(const QString &target);

} // namespace talvo
