/*
 * Turns a byte count into text in binary units: a count below 1024, negatives included, stays
 * whole bytes, and larger ones are divided by 1024, 1024² or 1024³ and shown with two decimals.
 * For example, 1536 bytes gives 1.5, written "1.50" plus the KiB text in an English locale.
 */
#include "datamodule/size_format.h"

namespace talvo {
namespace {

constexpr std::int64_t kKilo = 1024;
constexpr std::int64_t kMega = kKilo * 1024;
constexpr std::int64_t kGiga = kMega * 1024;

} // namespace

QString FormatRatio(std::int64_t value, std::int64_t divisor, const QLocale &locale)
{
    QLocale withoutGroups = locale;
    // Without this, a size of 1500 GiB or more would come out as "1,500.00" in an English locale.
    withoutGroups.setNumberOptions(QLocale::OmitGroupSeparator);
    return withoutGroups.toString(double(value) / double(divisor), 'f', 2);
}

QString FormatSize(std::int64_t bytes, const MessageTexts &texts, const QLocale &locale)
{
    // Zero is caught before the bytes case, so it shows the KiB unit rather than the byte unit.
    if (bytes == 0) {
        return QStringLiteral("0 ") + texts.strFKilo;
    }
    if (bytes < kKilo) {
        return QString::number(bytes) + u' ' + texts.strsByte;
    }
    if (bytes < kMega) {
        return FormatRatio(bytes, kKilo, locale) + u' ' + texts.strFKilo;
    }
    if (bytes < kGiga) {
        return FormatRatio(bytes, kMega, locale) + u' ' + texts.strFMega;
    }
    return FormatRatio(bytes, kGiga, locale) + u' ' + texts.strFGiga;
}

} // namespace talvo
