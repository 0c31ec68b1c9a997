#pragma once
// The range a date-filter choice stands for, computed from the moment it is
// made. Relative choices look back from today: the ISO week, the month or
// the year before the current one.

#include "jobs/date_filter.h"

namespace talvo {

// The filter after the user chose `kind` at the local time `now`. "Je
// l'ignore" keeps the previous range and only switches the filter off; the
// custom range takes the two dates at 00:00, unchecked, as they are given.
TDateFilter ChooseDateFilter(const TDateFilter &previous, int kind, TDateTime now, TDateTime customFrom,
                             TDateTime customTo);

} // namespace talvo
