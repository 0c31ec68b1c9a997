#include "jobs/date_filter_range.h"

#include <cmath>

namespace talvo {

namespace {

// 23:59:59.999: a month or a year ends with its last millisecond.
constexpr double kLastMillisecond = (kSecondsPerDay * 1000.0 - 1.0) / (kSecondsPerDay * 1000.0);

TDateTime DayStart(TDateTime moment)
{
    return std::floor(moment);
}

// Monday 00:00 to Sunday 00:00 of the ISO week before `now`'s. Weeks run
// Monday to Sunday, so the week before week 1 is the last ISO week of the
// previous ISO year, 52 or 53, without counting weeks.
TDateFilter PreviousWeek(TDateTime now)
{
    const int daysSinceMonday = (DateTimeToSystemTime(now).dayOfWeek + 6) % 7;
    const TDateTime monday = DayStart(now) - daysSinceMonday - 7;
    return {filterPreviousWeek, monday, monday + 6};
}

TDateFilter PreviousMonth(TDateTime now)
{
    const TSystemTime today = DateTimeToSystemTime(now);
    const TDateTime thisMonth = EncodeDateChecked(today.year, today.month, 1);
    const bool january = today.month == 1;
    const auto year = static_cast<std::uint16_t>(january ? today.year - 1 : today.year);
    const auto month = static_cast<std::uint16_t>(january ? 12 : today.month - 1);
    return {filterPreviousMonth, EncodeDateChecked(year, month, 1), thisMonth - 1 + kLastMillisecond};
}

TDateFilter PreviousYear(TDateTime now)
{
    const auto year = static_cast<std::uint16_t>(DateTimeToSystemTime(now).year - 1);
    return {filterPreviousYear, EncodeDateChecked(year, 1, 1),
            EncodeDateChecked(year, 12, 31) + kLastMillisecond};
}

} // namespace

TDateFilter ChooseDateFilter(const TDateFilter &previous, int kind, TDateTime now, TDateTime customFrom,
                             TDateTime customTo)
{
    switch (kind) {
    case filterPreviousWeek:
        return PreviousWeek(now);
    case filterPreviousMonth:
        return PreviousMonth(now);
    case filterPreviousYear:
        return PreviousYear(now);
    case filterCustomRange:
        return {filterCustomRange, DayStart(customFrom), DayStart(customTo)};
    default:
        return {filterNone, previous.From, previous.To};
    }
}

} // namespace talvo
