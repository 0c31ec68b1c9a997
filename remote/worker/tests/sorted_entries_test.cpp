// The listing order: by name, letter case ignored, in the order of a language.

#include "worker/sorted_entries.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// One ordering case: a label for the test's name, a locale name given to QLocale, the names in
// input order, and the order expected back.
struct TOrderCase {
    const char *what;
    const char *locale;
    std::vector<std::string> names;
    std::vector<std::string> sorted;
};

// Prints the label, so a failing case is shown by its label in gtest's output.
void PrintTo(const TOrderCase &c, std::ostream *os)
{
    *os << c.what;
}

class ListingOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(ListingOrder, SortsByNameIgnoringCase)
{
    std::vector<TElSftpFileInfo> entries;
    for (const std::string &name : GetParam().names)
        entries.push_back(TElSftpFileInfo{name, "line of " + name, {}});
    std::vector<std::string> sorted;
    for (const TElSftpFileInfo &entry :
         SortedByName(entries, QLocale(QString::fromLatin1(GetParam().locale)))) {
        EXPECT_EQ(entry.LongName, "line of " + entry.Name) << "an entry stays whole";
        sorted.push_back(entry.Name);
    }
    EXPECT_EQ(sorted, GetParam().sorted);
}

// In "C", case is ignored, so "A.txt" and "a0" compare as "a.txt" and "a0". Since '.' comes before
// '0', "A.txt" sorts first. In "fr_FR", "École" falls between "eau" and "fichier", and an empty
// list must come back empty.
const TOrderCase kOrderCases[] = {
    {"letter case ignored", "C", {"b.txt", "C.txt", "a0", "A.txt"}, {"A.txt", "a0", "b.txt", "C.txt"}},
    {"dots first", "C", {"x", "..", "."}, {".", "..", "x"}},
    {"accents in the language's place",
     "fr_FR",
     {"fichier", "École", "eau", "Zèbre"},
     {"eau", "École", "fichier", "Zèbre"}},
    {"nothing to sort", "fr_FR", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListingOrder, testing::ValuesIn(kOrderCases));

} // namespace
} // namespace talvo
