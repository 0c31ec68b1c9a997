#pragma once
// The visible ends of restoring one version: what is said and asked before
// its bytes are used, and what follows once they are there. Between the two,
// FetchFile brings the bytes (file_fetch.h), or the read-ahead has them already
// (fetch_ahead.h).

#include "restore/file_fetch.h"
#include "restore/file_plan.h"

#include <QStringList>

namespace talvo {

// "upload.tmp" (900), a refused name (888, counted as the file's error), the
// line of a large file, the overwrite question (1 when refused). 0 when the
// version may be written.
int Announce(TJobContext &context, const TFilePlan &plan, QStringList &Log);

// Decodes the fetched bytes, its progress shown, or puts the plain copy in
// place, then logs and dates the file. The version's result; the download
// file and any unused temporary are gone.
int Conclude(TJobContext &context, const TFilePlan &plan, TFetched &fetched, QStringList &Log);

// Drops bytes fetched for a version that will not be written.
void Discard(TFetched &fetched);

} // namespace talvo
