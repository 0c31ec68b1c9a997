/*
 * Computes the system bias in quarter hours on each call, and keeps one process-wide copy in an
 * atomic so threads can read it without locks. Relaxed ordering is used because it is a lone
 * value.
 */
#include "dates/time_zone.h"

#include <atomic>

namespace talvo {
namespace {

constexpr double kQuartersPerDay = 96.0;

std::atomic<double> processBias{0.0};

} // namespace

double BiasMinutesToQuarters(int biasMinutes)
{
    // Integer division drops the remainder: 50 minutes gives 3, and -50 gives -3.
    return double(biasMinutes / 15);
}

double TimeZoneBiasQuarters(std::time_t at)
{
    std::tm local{};
    if (::localtime_r(&at, &local) == nullptr) {
        return 0;
    }
    // tm_gmtoff is seconds east of Greenwich; the bias counts west.
    return BiasMinutesToQuarters(int(-local.tm_gmtoff / 60));
}

double TimeZoneBiasQuarters()
{
    return TimeZoneBiasQuarters(std::time(nullptr));
}

double TimeZoneBias()
{
    return processBias.load(std::memory_order_relaxed);
}

void SetTimeZoneBias(double quarters)
{
    processBias.store(quarters, std::memory_order_relaxed);
}

TDateTime UtcToLocal(TDateTime utc, double biasQuarters)
{
    // A bias of -4, one hour east, gives (utc * 96 + 4) / 96, which is one hour later than UTC.
    return (utc * kQuartersPerDay - biasQuarters) / kQuartersPerDay;
}

TDateTime UtcToLocal(TDateTime utc)
{
    return UtcToLocal(utc, TimeZoneBias());
}

} // namespace talvo
