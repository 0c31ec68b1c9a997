// The restore's file times: the version date as the restored file's date.
#include "restore/file_date.h"

#include "common/file_system.h"
#include "dates/time_zone.h"

#include <QFile>

#include <cmath>

namespace talvo {
namespace {

// Days between 30 December 1899 and the Unix epoch.
constexpr double kUnixEpochDays = 25569.0;
// The bias is counted in quarter hours: 4 quarters make 3600 seconds.
constexpr std::int64_t kSecondsPerQuarter = 15 * 60;

} // namespace

std::int64_t DosSeconds(std::int64_t unixSeconds)
{
    // C++ % keeps the dividend's sign, so adding 2 and taking % 2 again yields 0 or 1 for any
    // input: 5 gives 4, and -3 gives -3 - 1 = -4, always downward.
    return unixSeconds - (((unixSeconds % 2) + 2) % 2);
}

std::int64_t RestoredFileTime(TDateTime versionUtc, double biasQuarters)
{
    const TDateTime local = UtcToLocal(versionUtc, biasQuarters);
    const auto localMs = std::int64_t(std::llround((local - kUnixEpochDays) * kSecondsPerDay * 1000.0));
    // Floor division, also for times before 1970: -1500 ms gives -2 seconds, not -1.
    const std::int64_t localSeconds = localMs >= 0 ? localMs / 1000 : -((-localMs + 999) / 1000);
    return DosSeconds(localSeconds) + std::llround(biasQuarters * double(kSecondsPerQuarter));
}

std::optional<std::int64_t> FileTimeOf(const QString &path)
{
    const TEntryStatus status = EntryStatus(QFile::encodeName(path).toStdString());
    // Missing or unreadable entries yield no time.
    if (status.type == TEntryType::Missing || status.type == TEntryType::Unknown)
        return std::nullopt;
    return std::int64_t(status.modified);
}

bool SetFileTime(const QString &path, std::int64_t unixSeconds)
{
    return SetModifiedTime(QFile::encodeName(path).toStdString(), std::time_t(unixSeconds));
}

} // namespace talvo
