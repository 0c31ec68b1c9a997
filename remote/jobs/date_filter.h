#pragma once
// The window's date filter as one value. The window publishes a new one
// whenever the user changes it; a running job reads it afresh at each version
// it examines, so a range changed during a restore applies to the versions
// examined afterwards, and no reader ever sees half of an update.

#include "dates/date_time.h"

#include <mutex>

namespace talvo {

enum TDateFilterKind : int {
    filterNone = 0,
    filterPreviousWeek = 1,
    filterPreviousMonth = 2,
    filterPreviousYear = 3,
    filterCustomRange = 4,
};

struct TDateFilter {
    int Kind = filterNone;
    TDateTime From = 0; // local time, both ends included
    TDateTime To = 0;

    bool Active() const { return Kind != filterNone; }
    // The range alone, as the window's InDateFilter: the kind is not looked at.
    bool InDateFilter(TDateTime localDate) const { return From <= localDate && localDate <= To; }
    // What a listing or a restore keeps: everything without a filter.
    bool Keeps(TDateTime localDate) const { return !Active() || InDateFilter(localDate); }
};

class TDateFilterBoard {
public:
    void Publish(const TDateFilter &filter)
    {
        std::lock_guard lock(mutex_);
        current_ = filter;
    }
    TDateFilter Read() const
    {
        std::lock_guard lock(mutex_);
        return current_;
    }

private:
    mutable std::mutex mutex_;
    TDateFilter current_;
};

} // namespace talvo
