// "quota.xml" as the server hands it over: any bytes either give the four
// values within the ranges the panel holds, or none; and what the panel shows
// of them keeps its gauges true (a full account shows a full gauge).

#include "account_state/panel_values.h"
#include "account_state/quota_document.h"
#include "catalogue/global_messages.h"

#include <QByteArray>
#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

using namespace talvo;

constexpr std::int64_t kKbLimit = std::numeric_limits<std::int64_t>::max() / 1024;

bool InRange(const TQuotaValues &quota)
{
    return quota.files >= 0 && quota.fileQuota >= 0 && quota.usedKb >= 0 && quota.usedKb <= kKbLimit &&
           quota.totalKb >= 0 && quota.totalKb <= kKbLimit;
}

// A percent of `part` out of `whole` (not 0): none for nothing, at most 100
// up to the whole, a full gauge from the whole on.
bool PercentAgrees(int percent, std::int64_t part, std::int64_t whole)
{
    return percent >= 0 && (part != 0 || percent == 0) && (part > whole || percent <= 100) &&
           (part < whole || GaugeValue(percent) == 100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<TQuotaValues> quota =
        ReadQuotaDocument(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!quota)
        return 0;
    if (!InRange(*quota))
        std::abort();

    const TPanelValues panel = PanelValuesFrom(*quota, *Messages(), QLocale(QLocale::French));
    if (panel.spaceGaugeShown != (quota->totalKb != 0 && quota->totalKb != kUnlimitedKb))
        std::abort();
    if (quota->totalKb != 0 && !PercentAgrees(RoundedPercent(quota->usedKb, quota->totalKb), quota->usedKb,
                                              quota->totalKb))
        std::abort();
    if (panel.filesGaugeShown != (quota->fileQuota != 0))
        std::abort();
    if (panel.filesGaugeShown && !PercentAgrees(panel.filesPercent, quota->files, quota->fileQuota))
        std::abort();
    return 0;
}
