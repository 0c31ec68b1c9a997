#pragma once
// What an entry of a translation table translates; each kind keeps its name
// from the tables' stored form ("stStrings" ...), which heads its column.

#include <QString>

#include <optional>

namespace talvo {

enum class EntryKind {
    Captions,
    Hints,
    DisplayLabels,
    Fonts,
    MultiLines,
    DlgsCaptions,
    Strings,
    OtherStrings,
    Locales,
    Collections,
    CharSets,
};

inline constexpr int kEntryKindCount = 11;

QString EntryKindName(EntryKind kind);
std::optional<EntryKind> EntryKindFromName(const QString &name);

} // namespace talvo
