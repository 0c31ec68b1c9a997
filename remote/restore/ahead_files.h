#pragma once
// The read-ahead's files in the worker's temp folder: each version a lane
// fetches arrives in a file of its own beside the worker's download target,
// named "_readahead.tmp-" followed by two numbers joined by a dash. The temp
// folder is the program's own, so a restore removes the ones a killed program
// left there before it makes any.

#include "restore/replacement.h"

#include <QString>

#include <memory>

namespace talvo {

// A new, empty file for a lane beside `downloadTarget`; raises
// std::system_error when it cannot be made. It goes with the object.
std::unique_ptr<TRestoreReplacement> MakeAheadFile(const QString &downloadTarget);

// Removes the files of `folder` (ending with "/") named as those above; nothing else.
void RemoveLeftAheadFiles(const QString &folder);

} // namespace talvo
