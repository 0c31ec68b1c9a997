/*
 * Formats a date's calendar year, month and ISO week into a journal file name.
 */
#include "journal/journal_name.h"

namespace talvo {

QString JournalBaseName(const QDate &date)
{
    return QStringLiteral("%1-%2-%3.xml").arg(date.year()).arg(date.month()).arg(date.weekNumber());
}

} // namespace talvo
