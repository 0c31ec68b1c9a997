#pragma once
// The read-ahead's files in the worker's temp folder: each version a lane
// fetches arrives in a file of its own beside the worker's download target,
// named "_readahead.tmp-" followed by two numbers joined by a dash. Each is
// locked for as long as the program holds it, so that a restore's start can
// remove those a killed program left there, and only those: another copy of
// the program may be restoring with the same temp folder ("TempDir").

#include "restore/replacement.h"

#include <QString>

#include <memory>

namespace talvo {

// A new, empty and locked file for a lane beside `downloadTarget`; raises
// std::system_error when it cannot be made. It goes with the object.
std::unique_ptr<TRestoreReplacement> MakeAheadFile(const QString &downloadTarget);

// Removes the files of `folder` (ending with "/") named as those above that
// no running program holds; nothing else.
void RemoveLeftAheadFiles(const QString &folder);

} // namespace talvo
