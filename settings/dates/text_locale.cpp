/*
 * Derives the date order, the date and time separators and the decimal mark from the system
 * locale's short formats. It falls back to '/', ':' and '.' when a format yields none.
 */
#include "dates/text_locale.h"

#include <QLocale>
#include <QString>

namespace talvo {
namespace {

QChar FirstSeparator(const QString &format, QChar fallback)
{
    // Skips letters, spaces and the quote that encloses literal text: "dd.MM.yyyy" gives '.', and
    // "HH:mm" gives ':'.
    for (const QChar ch : format) {
        if (!ch.isLetter() && !ch.isSpace() && ch != u'\'') {
            return ch;
        }
    }
    return fallback;
}

TextLocale::DateOrder OrderOf(const QString &format)
{
    const auto day = format.indexOf(u'd');
    const auto month = format.indexOf(u'M');
    const auto year = format.indexOf(u'y');
    // "yyyy-MM-dd" puts y first and gives YearMonthDay; "M/d/yy" has M before d and gives
    // MonthDayYear. Anything else, including a format with no d, gives DayMonthYear.
    if (year >= 0 && year < day && year < month) {
        return TextLocale::DateOrder::YearMonthDay;
    }
    return month >= 0 && month < day ? TextLocale::DateOrder::MonthDayYear
                                     : TextLocale::DateOrder::DayMonthYear;
}

} // namespace

TextLocale TextLocale::System()
{
    const QLocale locale = QLocale::system();
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    TextLocale conventions;
    conventions.dateOrder = OrderOf(dateFormat);
    conventions.dateSeparator = FirstSeparator(dateFormat, u'/');
    conventions.timeSeparator = FirstSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
    const QString decimal = locale.decimalPoint();
    conventions.decimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.front();
    return conventions;
}

} // namespace talvo
