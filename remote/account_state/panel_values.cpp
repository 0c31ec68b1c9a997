/*
 * Turns a quota reading into the panel's texts and percentages. Sizes go from KB to bytes and are
 * formatted with the given locale. Percents come from RoundedPercent, and GaugeValue clamps them
 * to what a gauge can show.
 */
#include "account_state/panel_values.h"

#include "catalogue/catalogue_format.h"
#include "datamodule/size_format.h"

#include <algorithm>
#include <limits>

namespace talvo {
namespace {

QString FilesCount(const MessageTexts &texts, int count)
{
    return FormatCatalogueText(texts.strsFiles, {QString::number(count)});
}

} // namespace

int RoundedPercent(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return 0;
    // Both stay below 2^63 / 1024, so x 100 cannot overflow.
    const std::int64_t scaled = numerator * 100;
    // Halves go to even: 1 of 8 scales to 100, quotient 12, twice the rest 8 equals 8 and 12 is
    // even, so 12; 3 of 8 gives 300, 37 rest 4, doubled 8, 37 is odd, so 38.
    std::int64_t quotient = scaled / denominator;
    const std::int64_t twiceRest = (scaled % denominator) * 2;
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        ++quotient;
    // An account far over its quota: the percent stays the largest an int holds.
    return int(std::min<std::int64_t>(quotient, std::numeric_limits<int>::max()));
}

int GaugeValue(int percent)
{
    return std::clamp(percent, 0, 100);
}

TPanelValues PanelValuesFrom(const TQuotaValues &quota, const MessageTexts &texts, const QLocale &locale)
{
    TPanelValues values;
    values.usedBytes = quota.usedKb * 1024;
    // The unlimited marker becomes a total of 0, which selects the unlimited text and leaves the
    // space gauge hidden.
    values.totalBytes = quota.totalKb == kUnlimitedKb ? 0 : quota.totalKb * 1024;
    const QString usedText = FormatSize(values.usedBytes, texts, locale);
    if (values.totalBytes == 0) {
        values.spaceText = usedText + u'/' + texts.strsIllimite;
    } else {
        values.spaceText = usedText + u'/' + FormatSize(values.totalBytes, texts, locale);
        values.spacePercent = RoundedPercent(quota.usedKb, quota.totalKb);
        values.spaceGaugeShown = true;
    }
    // When the space percent is 0 (no space limit, or usage rounding to 0) and a file quota
    // exists, the files' percent stands in.
    if (values.spacePercent == 0 && quota.fileQuota != 0)
        values.spacePercent = RoundedPercent(quota.files, quota.fileQuota);
    // A file quota of 0 means no limit: the text ends in the unlimited word and the files gauge
    // stays hidden.
    if (quota.fileQuota != 0) {
        values.filesText = FilesCount(texts, quota.files) + QStringLiteral(" / ") + FilesCount(texts, quota.fileQuota);
        values.filesPercent = RoundedPercent(quota.files, quota.fileQuota);
        values.filesGaugeShown = true;
    } else {
        values.filesText = FilesCount(texts, quota.files) + QStringLiteral(" / ") + texts.strsIllimite;
    }
    return values;
}

} // namespace talvo
