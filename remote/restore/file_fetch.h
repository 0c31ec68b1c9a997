#pragma once
// Fetching a planned version. A plain copy arrives in a temporary file beside
// its target and is renamed over it only once the restore accepts it; anything
// else arrives in a download file of the worker's temp folder, for decoding.

#include "restore/file_plan.h"
#include "restore/replacement.h"

#include "sftp/sftp_client.h"

#include <memory>

namespace talvo {

struct TFetched {
    int Result = -1;                                  // SFTP result code
    QString Download;                                 // where the bytes are
    std::unique_ptr<TRestoreReplacement> Replacement; // a plain copy's, or a file fetched ahead
};

// `download` is the download file for versions to decode; with Resume, the
// download goes on from what it holds (never for a plain copy).
TFetched FetchFile(TJobContext &context, const TFilePlan &plan, const QString &download,
                   TTransferMode mode = TTransferMode::Overwrite);

// Renames a fetched plain copy over its target; an SFTP result code.
int CommitPlainCopy(TFetched &fetched);

} // namespace talvo
