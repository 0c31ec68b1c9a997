#pragma once
// The "suppression" record of a delete job: who deleted what, from which
// account and server, with the job's log lines as its details.

#include "journal/deletion_record.h"
#include "session/session_log.h"
#include "session/session_settings.h"

namespace talvo {

inline constexpr char kExplorerVersionText[] = "Explorer version 4.9.9.7";

// Dated now; the labels come from the catalogue.
DeletionRecord DeletionReportOf(const TLangLookup &lang, const TSessionSettings &settings,
                                const QStringList &lines);

} // namespace talvo
