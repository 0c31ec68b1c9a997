// "date.txt" as the server hands it over: only its first line counts, a date
// read from it is a real one that both written forms give back, and the
// panel can write it in every interface language.

#include "account_state/renewal_date.h"

#include <QByteArray>
#include <QLocale>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace talvo;

QByteArray FirstLine(const QByteArray &text)
{
    return text.split('\n').first().split('\r').first();
}

bool BothFormsGiveItBack(QDate date)
{
    const QByteArray dayFirst = date.toString(u"dd-MM-yyyy").toLatin1();
    const QByteArray yearFirst = date.toString(u"yyyy-MM-dd").toLatin1();
    return ParseRenewalDate(dayFirst) == date && ParseRenewalDate(yearFirst + "\r\n") == date;
}

bool WrittenInEveryLanguage(QDate date)
{
    static const std::array<QLocale, 6> locales = {
        QLocale(QLocale::French),  QLocale(QLocale::English), QLocale(QLocale::Italian),
        QLocale(QLocale::Spanish), QLocale(QLocale::German),  QLocale(QLocale::Dutch),
    };
    const QString year = date.toString(u"yyyy");
    for (const QLocale &locale : locales) {
        const QString text = RenewalDateText(date, locale);
        if (!text.startsWith(date.toString(u"dd ")) || !text.endsWith(QStringLiteral(" ") + year) || text.size() < 9)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QDate> date = ParseRenewalDate(text);
    if (date != ParseRenewalDate(FirstLine(text)))
        std::abort();
    if (!date)
        return 0;
    if (!date->isValid() || date->year() < 1 || date->year() > 9999)
        std::abort();
    if (!BothFormsGiveItBack(*date) || !WrittenInEveryLanguage(*date))
        std::abort();
    return 0;
}
