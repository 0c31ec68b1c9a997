#pragma once
// The user's conventions for dates and numbers written as text in the
// documents: the backup program writes them in the locale of its user, so
// both programs read them back under the same conventions.

#include <QChar>

namespace talvo {

struct TextLocale {
    enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

    DateOrder dateOrder = DateOrder::DayMonthYear;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u',';

    // The conventions of the system locale.
    static TextLocale System();
};

} // namespace talvo
