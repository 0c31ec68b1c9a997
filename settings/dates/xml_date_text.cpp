/*
 * Reads and writes the documents' date-time text. Reading runs in three steps. WithPaddedFields
 * uppercases the text, drops " AM" or " PM", pads odd-length digit runs with one zero and turns a
 * 12-hour hour into a 24-hour one. WithLocaleSeparators then writes the locale's date and time
 * separators at the fixed positions of the padded text. ConvertDateTime splits the result at its
 * first space and adds the values of ParseDate and ParseTime. Writing puts day, month and a
 * four-digit year in the locale's order, followed by two-digit time fields, and leaves out
 * whichever half is zero.
 */
#include "dates/xml_date_text.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <optional>

namespace talvo {
namespace {

// At most five digit runs are split off. For "12/11/2026 14:05:00" these are day, month, year,
// hour and minute; the seconds "00" stay in the tail, which Rebuild copies as it stands.
constexpr int kMaxFields = 5;

// The digit runs at the start of a text and the separator after each one;
// a separator that is the text's last character ends the split.
struct DigitFields {
    std::array<QString, kMaxFields> field;
    std::array<qsizetype, kMaxFields> separatorAt{};
    int count = 0;
};

// Each field is a digit run, and the non-digit that ends it is its separator; two separators in a
// row give an empty field. For "1.2.2026 9:05:00" the fields are "1", "2", "2026", "9" and "05",
// with separators at 1, 3, 8, 10 and 13, and the loop stops at five.
DigitFields SplitDigitFields(const QString &text)
{
    DigitFields fields;
    qsizetype i = 0;
    const auto skipDigits = [&] {
        while (i < text.size() && text[i].isDigit()) {
            ++i;
        }
    };
    qsizetype fieldStart = 0;
    skipDigits();
    // The bound of size - 1 stops the last character from being taken as a separator, so "9:05"
    // yields only the field "9". An empty text fails this test at once.
    while (fields.count < kMaxFields && i < text.size() - 1) {
        fields.field[std::size_t(fields.count)] = text.mid(fieldStart, i - fieldStart);
        fields.separatorAt[std::size_t(fields.count)] = i;
        ++fields.count;
        ++i;
        fieldStart = i;
        skipDigits();
    }
    return fields;
}

QString CharAt(const QString &text, qsizetype at)
{
    return at < text.size() ? QString(text[at]) : QString();
}

// The hour of a 12-hour text: the fourth field after a date, else the first.
QString &HourField(DigitFields &fields)
{
    // A full date-time fills all five fields with a non-empty fifth, so the hour is field 3. A
    // time alone such as "2:05:00 PM" splits into "2", "05", "00" and an empty field before "P",
    // four in all, so its hour is field 0.
    return fields.field[fields.count == kMaxFields && !fields.field[4].isEmpty() ? 3 : 0];
}

void ApplyMeridiem(QString &hour, bool afternoon)
{
    // This runs after padding, so "12" with AM becomes "00" and "09" with PM becomes "21". With
    // PM, hours of 12 and above are left as they are; with AM, only 12 changes.
    const int value = hour.toInt();
    if (afternoon && value < 12) {
        hour = QString::number(value + 12);
    } else if (!afternoon && value == 12) {
        hour = QStringLiteral("00");
    }
}

QString Rebuild(const QString &text, const DigitFields &fields)
{
    // Five fields are kept after a full date-time and two when the second field is non-empty.
    // Otherwise none are kept and the text comes back unchanged, without its padding. Fields past
    // the kept count are not rebuilt.
    const int kept = fields.count == kMaxFields && !fields.field[4].isEmpty() ? 5
                     : fields.count >= 2 && !fields.field[1].isEmpty()        ? 2
                                                                              : 0;
    if (kept == 0) {
        return text;
    }
    QString rebuilt;
    for (int k = 0; k < kept; ++k) {
        rebuilt += fields.field[std::size_t(k)] + CharAt(text, fields.separatorAt[std::size_t(k)]);
    }
    // Continuing the "2:05:00 PM" case, the text has been cut to "2:05:00" and two fields are
    // kept. The result is "14" + ":" + "05" + ":" followed by the tail "00", giving "14:05:00".
    return rebuilt + text.mid(fields.separatorAt[std::size_t(kept - 1)] + 1);
}

// Years of two digits are taken in the current century.
std::optional<double> ParseDate(const QString &token, const TextLocale &locale)
{
    // Only exactly three parts are accepted, so a missing or extra date separator rejects the
    // token.
    const QStringList parts = token.split(locale.dateSeparator);
    if (parts.size() != 3) {
        return std::nullopt;
    }
    std::array<int, 3> numbers{};
    for (std::size_t k = 0; k < 3; ++k) {
        bool ok = false;
        numbers[k] = parts[qsizetype(k)].toInt(&ok);
        // The first-character test rejects a leading sign that toInt would accept, as in "+1". It
        // also rejects empty parts such as the middle one of "1//2026".
        if (!ok || parts[qsizetype(k)].isEmpty() || !parts[qsizetype(k)].front().isDigit()) {
            return std::nullopt;
        }
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // A first part longer than two characters is taken as the year whatever the locale, so
    // "2026/01/02" reads as year-month-day even where the day comes first.
    if (parts[0].size() > 2 || locale.dateOrder == TextLocale::DateOrder::YearMonthDay) {
        year = numbers[0], month = numbers[1], day = numbers[2];
    } else if (locale.dateOrder == TextLocale::DateOrder::MonthDayYear) {
        month = numbers[0], day = numbers[1], year = numbers[2];
    } else {
        day = numbers[0], month = numbers[1], year = numbers[2];
    }
    if (year < 100) {
        // "26" gives 2026, and so does "0026", since only the number is looked at.
        year += 2000;
    }
    // This check comes before the 16-bit casts, which would otherwise wrap large numbers into
    // small ones.
    if (year > 0xFFFF || month > 0xFFFF || day > 0xFFFF) {
        return std::nullopt;
    }
    TSystemTime fields;
    fields.year = std::uint16_t(year);
    fields.month = std::uint16_t(month);
    fields.day = std::uint16_t(day);
    const double value = SystemTimeToDateTimeChecked(fields);
    // A value of -1 counts as failure. But -1 is also 29 December 1899, the day before the day
    // zero that kUnixEpochDays counts from, so that one date is let through.
    return value == -1 && !(year == 1899 && month == 12 && day == 29) ? std::nullopt : std::optional(value);
}

std::optional<double> ParseTime(const QString &token, const TextLocale &locale)
{
    if (token.isEmpty()) {
        // An empty token is the time of a date written without one, and it adds nothing.
        return 0.0;
    }
    const QStringList parts = token.split(locale.timeSeparator);
    // With two parts, the seconds stay 0 from the zero-filled array; a third part supplies them.
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    std::array<int, 3> numbers{};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        bool ok = false;
        numbers[std::size_t(k)] = parts[k].toInt(&ok);
        if (!ok || parts[k].isEmpty() || !parts[k].front().isDigit() || numbers[std::size_t(k)] > 0xFFFF) {
            return std::nullopt;
        }
    }
    const double value =
        EncodeTimeChecked(std::uint16_t(numbers[0]), std::uint16_t(numbers[1]), std::uint16_t(numbers[2]), 0);
    // A negative result from EncodeTimeChecked is taken as a time that does not exist.
    return value < 0 ? std::nullopt : std::optional(value);
}

std::optional<double> ConvertDateTime(const QString &text, const TextLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // A text without the date separator is read as a time alone. Otherwise the first space divides
    // date from time, and a date with no space gets a time of zero.
    if (!trimmed.contains(locale.dateSeparator)) {
        return ParseTime(trimmed, locale);
    }
    const qsizetype space = trimmed.indexOf(u' ');
    const auto date = ParseDate(space < 0 ? trimmed : trimmed.left(space), locale);
    const auto time = ParseTime(space < 0 ? QString() : trimmed.mid(space + 1).trimmed(), locale);
    if (!date || !time) {
        return std::nullopt;
    }
    // A date before day zero is negative, so the time is subtracted to make the fraction grow with
    // the time. For example, -1 with 0.5 (noon) gives -1.5.
    return *date < 0 ? *date - *time : *date + *time;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Drops the meridiem, pads every digit field to an even length ("9" gives
// "09") and turns a 12-hour hour into a 24-hour one.
QString WithPaddedFields(const QString &text)
{
    // Uppercasing lets " am" and " pm" match too. " AM" is cut off before splitting. " PM" is cut
    // only after the hour field has been changed.
    QString s = text.toUpper();
    const qsizetype morning = s.indexOf(QStringLiteral(" AM"));
    if (morning >= 0) {
        s.truncate(morning);
    }
    DigitFields fields = SplitDigitFields(s);
    for (int k = 0; k < fields.count; ++k) {
        QString &field = fields.field[std::size_t(k)];
        // An odd-length field gets one leading zero: "9" becomes "09" and "123" becomes "0123".
        // Even-length fields such as "2026" stay as they are.
        if (field.size() % 2 == 1) {
            field.prepend(u'0');
        }
    }
    const qsizetype afternoon = s.indexOf(QStringLiteral(" PM"));
    if (morning >= 0 || afternoon >= 0) {
        ApplyMeridiem(HourField(fields), afternoon >= 0);
    }
    if (afternoon >= 0) {
        s.truncate(afternoon);
    }
    return Rebuild(s, fields);
}

// Puts the user's separators where a padded date ("dd?mm?yyyy ",
// "yyyy?mm?dd ", "dd?mm?yy ") and time ("hh?mm?ss") have theirs.
QString WithLocaleSeparators(QString s, const TextLocale &locale)
{
    QString datePart;
    // A padded date alone has ten characters, as in "01/02/2026" or "2026-01-02". A space is added
    // so that it looks like the date part of a full date-time.
    if (s.size() == 10) {
        datePart = s + u' ';
        s.clear();
    }
    // More than twelve characters means a date and a time. Everything up to and including the
    // first space is the date part; the rest is the time.
    if (s.size() > 12) {
        const qsizetype space = s.indexOf(u' ');
        datePart = s.left(space + 1);
        s = s.mid(space + 1);
    }
    // The remaining time "hh?mm?ss" has its separators at indexes 2 and 5. A shorter time gets
    // only the separators that fall inside it.
    if (s.size() >= 3) {
        s[2] = locale.timeSeparator;
    }
    if (s.size() >= 6) {
        s[5] = locale.timeSeparator;
    }
    // Nine characters is "dd?mm?yy ". Eleven characters with a non-digit at index 2 is "dd?mm?yyyy
    // ", and any other eleven-character part is "yyyy?mm?dd ".
    if (datePart.size() == 9 || (datePart.size() == 11 && !datePart[2].isDigit())) {
        datePart[2] = locale.dateSeparator;
        datePart[5] = locale.dateSeparator;
    } else if (datePart.size() == 11) {
        datePart[4] = locale.dateSeparator;
        datePart[7] = locale.dateSeparator;
    }
    return datePart + s;
}

} // namespace

TDateTime ParseXmlDateTime(const QString &text, const TextLocale &locale)
{
    // Every step that cannot read the text ends in 0, so the caller cannot tell a failure from a
    // stored value of 0.
    return ConvertDateTime(WithLocaleSeparators(WithPaddedFields(text), locale), locale).value_or(0);
}

QString FormatXmlDateTime(TDateTime value, const TextLocale &locale)
{
    const TSystemTime fields = DateTimeToSystemTime(value);
    const QString sep(locale.dateSeparator);
    const QString day = TwoDigits(fields.day);
    const QString month = TwoDigits(fields.month);
    // The year is padded to four digits, so year 99 prints as "0099".
    const QString year = QStringLiteral("%1").arg(int(fields.year), 4, 10, QLatin1Char('0'));
    QString date;
    switch (locale.dateOrder) {
    case TextLocale::DateOrder::DayMonthYear:
        date = day + sep + month + sep + year;
        break;
    case TextLocale::DateOrder::MonthDayYear:
        date = month + sep + day + sep + year;
        break;
    case TextLocale::DateOrder::YearMonthDay:
        date = year + sep + month + sep + day;
        break;
    }
    const QString tsep(locale.timeSeparator);
    const QString time =
        TwoDigits(fields.hour) + tsep + TwoDigits(fields.minute) + tsep + TwoDigits(fields.second);
    // Midnight is tested first, so a value of exactly 0 prints its date rather than an empty time.
    const bool midnight = fields.hour == 0 && fields.minute == 0 && fields.second == 0;
    if (midnight) {
        return date;
    }
    // std::trunc drops the fraction, so 0.5 prints "12:00:00" with no date.
    return std::trunc(value) == 0 ? time : date + u' ' + time;
}

} // namespace talvo
