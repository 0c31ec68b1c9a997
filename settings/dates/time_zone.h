#pragma once
// Server dates are UTC; the explorer shows and sets them in local time with
// one fixed bias read at start. The bias is the offset in effect at the
// moment it is read (daylight saving included when it is in effect then), in
// quarter hours, positive west of Greenwich: UTC = local + bias.

#include "dates/date_time.h"

#include <ctime>

namespace talvo {

// Minutes divided by 15, the remainder dropped towards zero.
double BiasMinutesToQuarters(int biasMinutes);

// The system time zone's bias at the given instant.
double TimeZoneBiasQuarters(std::time_t at);
double TimeZoneBiasQuarters();

// The process-wide bias: 0 until the main window sets it once at start.
double TimeZoneBias();
void SetTimeZoneBias(double quarters);

// t - bias / 96 days, computed as (t * 96 - bias) / 96.
TDateTime UtcToLocal(TDateTime utc, double biasQuarters);
TDateTime UtcToLocal(TDateTime utc);

} // namespace talvo
