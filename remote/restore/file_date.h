#pragma once
// The date a restored file is given: its version date (UTC) shifted to local
// time and stored as a DOS date-time, which keeps seconds in 2-second steps.
// The file's modification time is set from the UTC instant of that local
// date-time, with the same bias, so that daylight saving cannot shift it.

#include "dates/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace talvo {

// Seconds since 1970 UTC: the version date taken to the nearest millisecond
// (float noise cannot lose a second), in local time by the bias, its seconds
// down to the even second, back to UTC by the same bias.
std::int64_t RestoredFileTime(TDateTime versionUtc, double biasQuarters);

// The modification time of a file in whole seconds since 1970 UTC; nothing
// when it cannot be read. Links are not followed.
std::optional<std::int64_t> FileTimeOf(const QString &path);

// Sets the modification time; false when the file cannot be changed. Links
// are not followed.
bool SetFileTime(const QString &path, std::int64_t unixSeconds);

// Down to the even second, as a DOS date-time keeps it.
std::int64_t DosSeconds(std::int64_t unixSeconds);

} // namespace talvo
