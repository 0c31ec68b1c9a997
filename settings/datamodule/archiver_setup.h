#pragma once
// The data module's archiver: its settings and the two event handlers that
// turn a wrong password (the entry is skipped) and a failing entry (the loop
// is aborted) into the error code of the call. One archiver per call, so the
// password and the error code belong to that call alone.

#include "zip/zip_archiver.h"

namespace talvo {

// archiveError receives -10 on a password event, the archiver's error code
// on a failure; it must outlive the archiver's use.
void ConfigureDataModuleArchiver(zip::TZipArchiver &archiver, int &archiveError);

} // namespace talvo
