/*
 * Maps each entry kind to and from its stored column name through one array indexed by the
 * enumeration's value.
 */
#include "catalogue/entry_kind.h"

#include <array>

namespace talvo {
namespace {

// Same order as the enumeration.
constexpr std::array<const char *, kEntryKindCount> kNames = {
    "stCaptions", "stHints",        "stDisplayLabels", "stFonts",       "stMultiLines", "stDlgsCaptions",
    "stStrings",  "stOtherStrings", "stLocales",       "stCollections", "stCharSets",
};

} // namespace

QString EntryKindName(EntryKind kind)
{
    // The enumerator's value indexes kNames directly, so the array must keep the enumeration's
    // order.
    return QString::fromLatin1(kNames[static_cast<std::size_t>(kind)]);
}

std::optional<EntryKind> EntryKindFromName(const QString &name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact and case-sensitive. A name not in the array gives nullopt.
        if (name == QLatin1String(kNames[i])) {
            return static_cast<EntryKind>(i);
        }
    }
    return std::nullopt;
}

} // namespace talvo
