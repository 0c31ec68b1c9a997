#pragma once
// Opens a sealed backup file into a plain file with the encryption PIN.
// Files sealed by older versions of the backup program used the RIPEMD-128
// key hash: a wrong-password failure under RIPEMD-256 is tried once more
// under RIPEMD-128. The key hash is passed to the reader; nothing
// process-wide changes, so other threads sealing or opening at the same
// time are not affected.

#include "sealedfile/sealed_file_reader.h"

#include <QString>

namespace talvo {

// Raises the reader's ESealError; a wrong PIN is recognised by the words
// "Invalid password" in its message. The target is replaced only by a
// completed decode; a cancelled one leaves it as it was and returns Cancelled.
// The file's buffers are opened on up to `workers` threads.
THugeFileResult DecodeSealedFile(const QString &source, const QString &target, const QString &pin,
                                 const THugeFileProgressEvent &progress = {},
                                 unsigned workers = DefaultDecodeWorkers());

} // namespace talvo
