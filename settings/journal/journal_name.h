#pragma once
// A journal file a week, restarted with every month: year, month and ISO
// week number without leading zeros ("2026-12-53.xml"). The year and month
// are the calendar's, so 1 January 2027, in ISO week 53 of 2026, gives
// "2027-1-53.xml".

#include <QDate>
#include <QString>

namespace talvo {

QString JournalBaseName(const QDate &date);

} // namespace talvo
