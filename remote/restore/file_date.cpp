// The one file of the restore that sets file times through the system.
#include "restore/file_date.h"

#include "dates/time_zone.h"

#include <QFile>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>

namespace talvo {
namespace {

// Days between 30 December 1899 and the Unix epoch.
constexpr double kUnixEpochDays = 25569.0;
constexpr std::int64_t kSecondsPerQuarter = 15 * 60;

} // namespace

std::int64_t DosSeconds(std::int64_t unixSeconds)
{
    return unixSeconds - (((unixSeconds % 2) + 2) % 2);
}

std::int64_t RestoredFileTime(TDateTime versionUtc, double biasQuarters)
{
    const TDateTime local = UtcToLocal(versionUtc, biasQuarters);
    const auto localMs = std::int64_t(std::llround((local - kUnixEpochDays) * kSecondsPerDay * 1000.0));
    const std::int64_t localSeconds = localMs >= 0 ? localMs / 1000 : -((-localMs + 999) / 1000);
    return DosSeconds(localSeconds) + std::llround(biasQuarters * double(kSecondsPerQuarter));
}

std::optional<std::int64_t> FileTimeOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::int64_t(info.st_mtim.tv_sec);
}

bool SetFileTime(const QString &path, std::int64_t unixSeconds)
{
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(unixSeconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace talvo
