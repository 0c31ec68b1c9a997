#pragma once
// The account's quotas, "quota.xml": four values found by name, letter case
// ignored, from the document element down (the element holding only text,
// then the attributes, then the children depth first; the first match
// wins). A value that is missing or empty counts as 0; one that is not a
// whole number makes the document unusable.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace talvo {

struct TQuotaValues {
    int files = 0;             // "nbFichiers"
    int fileQuota = 0;         // "qtaFichiers", 0: none
    std::int64_t usedKb = 0;   // "espaceUtil"
    std::int64_t totalKb = 0;  // "espaceTotal"; kUnlimitedKb: no limit
    bool operator==(const TQuotaValues &) const = default;
};

// The total that stands for "no limit".
inline constexpr std::int64_t kUnlimitedKb = 1048576000;

// None when the document does not parse or a value is not a whole number
// that the panel can hold (KB times 1024 fits in 64 bits).
std::optional<TQuotaValues> ReadQuotaDocument(const QByteArray &xml);

} // namespace talvo
