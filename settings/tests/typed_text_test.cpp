// Which opened passwords pass for text a person typed.
#include "secrets/typed_text.h"

#include "text/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace talvo {
namespace {

// Checks all 256 byte values, each decoded as Windows-1252. Only the controls below 0x20, DEL
// (0x7F) and the five bytes that Windows-1252 leaves undefined are refused.
TEST(CouldHaveBeenTyped, RefusesExactlyTheControlAndUndefinedBytes)
{
    const std::string undefined = "\x81\x8D\x8F\x90\x9D";
    for (int value = 0; value < 256; ++value) {
        const char byte = char(value);
        const bool refused = value < 0x20 || value == 0x7F || undefined.find(byte) != std::string::npos;
        EXPECT_EQ(CouldHaveBeenTyped(FromWindows1252(std::string(1, byte))), !refused) << "byte " << value;
    }
}

struct TypedCase {
    const char *name;
    std::string bytes;
    bool typed;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TypedCase &row, std::ostream *os)
{
    *os << row.name;
}

class CouldHaveBeenTypedText : public ::testing::TestWithParam<TypedCase> {};

TEST_P(CouldHaveBeenTypedText, JudgesTheWholeText)
{
    EXPECT_EQ(CouldHaveBeenTyped(FromWindows1252(GetParam().bytes)), GetParam().typed);
}

// Each name also names its test instance through the lambda below, so names must be unique
// identifiers. No-break space (0xA0) and soft hyphen (0xAD) count as typed, while a tab, NUL, any
// other control, DEL or an undefined byte anywhere refuses the whole text.
const TypedCase kTexts[] = {
    {"Empty", "", true},
    {"Ascii", "server-pw", true},
    {"AccentedLetters", "mot-\xE9t\xE9", true},
    {"SymbolsOfTheHighRange", "\x80\x85\x99 \xA3\xB0\xB2\xB5\xA7", true},
    {"SpacesAndSoftHyphen", " a\xA0\xAD z ", true},
    {"TabInside", "pass\tword", false},
    {"NulInside", std::string("pw\0pw", 5), false},
    {"ControlFirst", "\x01pin", false},
    {"DeleteLast", "abc\x7F", false},
    {"UndefinedByteAmongTypedOnes", "mot\x9Dpasse", false},
};

INSTANTIATE_TEST_SUITE_P(Texts, CouldHaveBeenTypedText, ::testing::ValuesIn(kTexts),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace talvo
