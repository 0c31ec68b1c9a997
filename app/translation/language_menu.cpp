/*
 * Builds one checkable item per language into the given menu and stores each in an array slot
 * taken from its dispatcher index. A trigger becomes the LanguageChosen signal, while Tick and
 * Item reach the items through those same slots.
 */
#include "translation/language_menu.h"

#include <QAction>
#include <QMenu>

namespace talvo {

namespace {

std::size_t Slot(Language language)
{
    // Requires DispatcherIndex to count from 1 and stay within kLanguageCount; otherwise the slot
    // falls outside the array.
    return static_cast<std::size_t>(DispatcherIndex(language) - 1);
}

bool ShownAsDesigned(Language language)
{
    return language != Language::Italien && language != Language::Hollandais;
}

} // namespace

QString LanguageItemName(Language language)
{
    switch (language) {
    case Language::Francais: return QStringLiteral("Francais");
    case Language::Anglais: return QStringLiteral("Anglais");
    case Language::Italien: return QStringLiteral("Italien");
    case Language::Espagnol: return QStringLiteral("Espagnol");
    case Language::Allemand: return QStringLiteral("Allemand");
    case Language::Hollandais: return QStringLiteral("Hollandais");
    }
    return {};
}

TLanguageMenu::TLanguageMenu(QMenu &menu) : QObject(&menu)
{
    for (Language language : kAllLanguages) {
        QAction *item = menu.addAction(LanguageItemName(language));
        item->setObjectName(LanguageItemName(language));
        item->setCheckable(true);
        item->setVisible(ShownAsDesigned(language));
        item->setEnabled(ShownAsDesigned(language));
        // The language is captured by value, so each item signals its own language; the menu is
        // this object's parent, so the connections go with it.
        connect(item, &QAction::triggered, this, [this, language] { emit LanguageChosen(language); });
        items_[Slot(language)] = item;
    }
}

void TLanguageMenu::Tick(std::optional<Language> language)
{
    // An empty optional compares unequal to every language, so nullopt unticks every item.
    for (Language each : kAllLanguages)
        items_[Slot(each)]->setChecked(language == each);
}

QAction &TLanguageMenu::Item(Language language) const
{
    return *items_[Slot(language)];
}

} // namespace talvo
