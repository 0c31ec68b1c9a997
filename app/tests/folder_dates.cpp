/*
 * Sets a folder's last-write time from a QDateTime by converting it to whole seconds since the
 * epoch and then to the standard file clock, and reports failure as false instead of an exception.
 */
#include "folder_dates.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace talvo::testing_support {

bool SetModified(const QString &folder, const QDateTime &modified)
{
    const std::chrono::sys_seconds instant{std::chrono::seconds(modified.toSecsSinceEpoch())};
    // The error_code overload makes last_write_time report failure through this value instead of
    // throwing.
    std::error_code failure;
    std::filesystem::last_write_time(std::filesystem::path(folder.toStdString()),
                                     std::chrono::file_clock::from_sys(instant), failure);
    return !failure;
}

} // namespace talvo::testing_support
