#pragma once
// The "suppression" record of a delete job: who deleted what, from which
// account and server, with the job's log lines as its details.

#include "journal/deletion_record.h"

#include <functional>

namespace talvo {

inline constexpr char kExplorerVersionText[] = "Explorer version 4.9.9.7";

// A catalogue text by key.
using TCatalogueText = std::function<QString(const char *key)>;

// Dated now; the labels come from the catalogue. `server` is the working
// settings' server name, domain included.
DeletionRecord DeletionReportOf(const TCatalogueText &text, const QString &login, const QString &server,
                                const QStringList &lines);

} // namespace talvo
