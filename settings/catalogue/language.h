#pragma once
// The six interface languages, in the order of the translation tables'
// columns. The working settings keep the choice as a three-letter code
// ("langue"); the language dispatcher and the tables use the index.

#include <QString>

#include <array>
#include <optional>

namespace talvo {

enum class Language { Francais = 1, Anglais, Italien, Espagnol, Allemand, Hollandais };

inline constexpr int kLanguageCount = 6;

inline constexpr std::array<Language, kLanguageCount> kAllLanguages = {
    Language::Francais, Language::Anglais,  Language::Italien,
    Language::Espagnol, Language::Allemand, Language::Hollandais,
};

// 1 for French ... 6 for Dutch.
constexpr int DispatcherIndex(Language language)
{
    return static_cast<int>(language);
}

// "FRA", "ENG", "ITA", "ESP", "DEU", "NLD".
QString LanguageCode(Language language);

// Compared with letter case: "eng" or "EN" name no language.
std::optional<Language> LanguageFromCode(const QString &code);

} // namespace talvo
