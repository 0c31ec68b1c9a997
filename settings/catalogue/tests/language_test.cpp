#include "catalogue/language.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct CodeCase {
    const char *code;
    Language language;
    int index;
};

TEST(Language, CodesAndDispatcherIndices)
{
    const CodeCase cases[] = {
        {"FRA", Language::Francais, 1}, {"ENG", Language::Anglais, 2},  {"ITA", Language::Italien, 3},
        {"ESP", Language::Espagnol, 4}, {"DEU", Language::Allemand, 5}, {"NLD", Language::Hollandais, 6},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LanguageCode(c.language), QString::fromLatin1(c.code));
        EXPECT_EQ(DispatcherIndex(c.language), c.index);
        EXPECT_EQ(LanguageFromCode(QString::fromLatin1(c.code)), c.language);
    }
}

TEST(Language, OtherCodesNameNoLanguage)
{
    // Lower case, two letters, blanks and the empty value all leave French
    // active with no menu item ticked.
    for (const char *code : {"eng", "Eng", "EN", "FR", "", " ENG", "ENG ", "XYZ"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LanguageFromCode(QString::fromLatin1(code)), std::nullopt);
    }
}

} // namespace
} // namespace talvo
