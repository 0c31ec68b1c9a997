#pragma once
// The language menu "Langue": one checkable item per language, named like the
// language (Francais ... Hollandais). Italian and Dutch are hidden and
// disabled as designed: their tables are incomplete.

#include "catalogue/language.h"

#include <QObject>

#include <array>
#include <optional>

class QAction;
class QMenu;

namespace talvo {

// The item's object name: "Francais", "Anglais", ...
QString LanguageItemName(Language language);

class TLanguageMenu : public QObject {
    Q_OBJECT
public:
    explicit TLanguageMenu(QMenu &menu);

    // Ticks the item of `language` and unticks the others; none ticks nothing.
    void Tick(std::optional<Language> language);
    QAction &Item(Language language) const;

signals:
    void LanguageChosen(talvo::Language language);

private:
    std::array<QAction *, kLanguageCount> items_{};
};

} // namespace talvo
