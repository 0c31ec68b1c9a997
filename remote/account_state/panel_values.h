#pragma once
// What the account panel shows for one quota reading: the space text and
// gauge, the file text and gauge. Percentages are rounded to the nearest
// whole number, halves to the even one.

#include "account_state/quota_document.h"

#include "catalogue/global_messages.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace talvo {

// numerator x 100 / denominator rounded, halves to even; 0 for a denominator of
// 0; the largest int when the percent is larger.
int RoundedPercent(std::int64_t numerator, std::int64_t denominator);

struct TPanelValues {
    std::int64_t usedBytes = 0;
    std::int64_t totalBytes = 0; // 0: no limit
    QString spaceText;           // used "/" total
    int spacePercent = 0;        // falls back to the files' percent when 0
    bool spaceGaugeShown = false;
    QString filesText;
    int filesPercent = 0;
    bool filesGaugeShown = false;
};

TPanelValues PanelValuesFrom(const TQuotaValues &quota, const MessageTexts &texts, const QLocale &locale);

// A percent as a gauge from 0 to 100 can show it.
int GaugeValue(int percent);

} // namespace talvo
