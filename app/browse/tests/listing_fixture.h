#pragma once
// Listings and texts for the browsing view's tests.

#include "catalogue/global_messages.h"
#include "dates/date_time.h"
#include "versions/remote_files.h"

#include <cstdint>
#include <string>

namespace talvo::browse_tests {

// 2025-12-09 06:00 UTC and the days after it.
constexpr double kDay1 = 46000.25;
// 2025-12-09 18:00 UTC as the server gives it.
constexpr std::int64_t kFolderTime = 1'765'303'200;

TElSftpFileInfo Folder(const std::string &name, std::int64_t modified = kFolderTime);
// A version named as the backup program names them, dated `date` (UTC).
TElSftpFileInfo Version(const std::string &plainName, double date, std::uint64_t size);

// Texts with recognisable display names for the service's folders.
MessageTexts Texts();

} // namespace talvo::browse_tests
