/*
 * Converts languages to and from their three-letter codes.
 */
#include "catalogue/language.h"

namespace talvo {
namespace {

// Same order as the enumeration.
constexpr std::array<const char *, kLanguageCount> kCodes = {"FRA", "ENG", "ITA", "ESP", "DEU", "NLD"};

} // namespace

QString LanguageCode(Language language)
{
    // DispatcherIndex starts at 1, hence the minus one: Italien, index 3, reads kCodes[2], "ITA".
    return QString::fromLatin1(kCodes[DispatcherIndex(language) - 1]);
}

std::optional<Language> LanguageFromCode(const QString &code)
{
    for (const Language language : kAllLanguages) {
        // Codes are compared exactly, so an unknown code gives nullopt.
        if (code == LanguageCode(language)) {
            return language;
        }
    }
    return std::nullopt;
}

} // namespace talvo
