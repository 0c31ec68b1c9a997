#pragma once
// Every file the restore gives the user is written under a temporary name
// beside its target and renamed over it only once complete: a cancel, a cut
// connection or a failed decode never replaces or truncates an existing copy.
// This is the one place that says which helper does it.

#include "datamodule/temporary_beside.h"

namespace talvo {

using TRestoreReplacement = TemporaryBeside;

} // namespace talvo
