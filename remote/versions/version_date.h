#pragma once
// The date of the backed-up version that one listed remote file holds.

#include "dates/date_time.h"
#include "sftp/sftp_types.h"

#include <QString>

#include <cstdint>

namespace talvo {

// UTC. A name that begins exactly with "DATET" (upper case) carries the date:
// HexToDate of the characters after those five up to the first "-" (none: an
// empty text, so 0). Any other name is dated by its modification time.
TDateTime VersionDate(const QString &remoteName, std::int64_t modificationTime);
TDateTime VersionDate(const TElSftpFileInfo &entry);

} // namespace talvo
