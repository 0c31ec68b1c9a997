#pragma once
// The visible ends of restoring one version: what is said and asked before
// its bytes are used, and what follows once they are there. Between the two,
// FetchFile brings the bytes (file_fetch.h), or the read-ahead has them already
// (fetch_ahead.h).

#include "restore/file_fetch.h"
#include "restore/file_plan.h"

#include <QStringList>

#include <functional>

namespace talvo {

// "upload.tmp" (900), a refused name (888, counted as the file's error), the
// line of a large file, the overwrite question (1 when refused). 0 when the
// version may be written.
int Announce(TJobContext &context, const TFilePlan &plan, QStringList &Log);

// Gives room back on the disk of `where` (the read-ahead's files); true when
// it did, and a decode that may have found the disk full is tried again.
using TMakeRoom = std::function<bool(const QString &where)>;

// Decodes the fetched bytes, its progress shown, or puts the plain copy in
// place, then logs and dates the file. The version's result; the download
// file and any unused temporary are gone.
int Conclude(TJobContext &context, const TFilePlan &plan, TFetched &fetched, QStringList &Log,
             const TMakeRoom &makeRoom = {});

// Drops bytes fetched for a version that will not be written.
void Discard(TFetched &fetched);

} // namespace talvo
