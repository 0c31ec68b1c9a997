/*
 * Tests the accent conversions between UTF-8, single-byte Latin-1 and plain ASCII, mostly driven
 * by tables of described cases. Only the listed letters and the euro sign are converted, and other
 * letters pass through unchanged.
 */
#include "text/accents.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// One table row: a label for failure messages, the input bytes and the bytes the conversion must
// return.
struct AccentCase {
    const char *description;
    std::string input;
    std::string expected;
};

TEST(Accents, Utf8ToLatin1ReplacesTheListedLettersAndTheEuro)
{
    // Listed letters and the euro sign become single bytes. An unlisted letter such as ñ and plain
    // ASCII pass through byte for byte.
    const AccentCase cases[] = {
        {"é and À", "\xC3\xA9t\xC3\x80", "\xE9t\xC0"},
        {"euro", "5\xE2\x82\xAC", "5\x80"},
        {"ñ is not listed", "\xC3\xB1", "\xC3\xB1"},
        {"ASCII unchanged", "plain", "plain"},
    };
    for (const auto &c : cases) {
        // The description is streamed into the failure message, so a failing row names itself.
        EXPECT_EQ(Utf8AccentsToLatin1(c.input), c.expected) << c.description;
    }
}

TEST(Accents, Latin1ToUtf8KeepsTheSecondByteOfAGraveA)
{
    // Converting back, the byte after the lead byte of À is kept with it. A Latin-1 Ã followed by
    // a euro sign therefore comes out unchanged instead of converted.
    const AccentCase cases[] = {
        {"été", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"euro alone", "\x80", "\xE2\x82\xAC"},
        {"euro after a letter", "a\x80", "a\xE2\x82\xAC"},
        // À becomes C3 80: its 80 follows C3 and is not a euro.
        {"À", "\xC0", "\xC3\x80"},
        {"Ã then euro stays, as the backup program has it", "\xC3\x80", "\xC3\x80"},
        {"ñ is not listed", "\xF1", "\xF1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Latin1AccentsToUtf8(c.input), c.expected) << c.description;
    }
}

TEST(Accents, PlainLetterFormsAndTheKnownCharacterTest)
{
    // The literal is split because a hex escape would otherwise absorb the following "e", which is
    // a hexadecimal digit.
    EXPECT_EQ(Latin1AccentsToAscii("Donn\xE9"
                                   "es \x80"),
              "Donnees E");
    EXPECT_EQ(Utf8AccentsToAscii("\xC3\x89t\xC3\xA9 \xE2\x82\xAC"), "Ete E");
    // Listed letters lose their accents and pass IsPlainAscii. The unlisted ñ survives the
    // conversion, and the split literal again stops the escape from absorbing the "a".
    EXPECT_TRUE(IsPlainAscii(Latin1AccentsToAscii("Ma\xEEtre \xC4rger")));
    EXPECT_FALSE(IsPlainAscii(Latin1AccentsToAscii("Espa\xF1"
                                                   "a")));
    // A control character such as a tab also fails IsPlainAscii, even though it is ASCII.
    EXPECT_FALSE(IsPlainAscii("tab\there"));
}

} // namespace
} // namespace talvo
