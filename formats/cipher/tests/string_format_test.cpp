/*
 * Tests ConvertFromFormat and ConvertToFormat. For the hex format it checks the decoding rules of
 * a case table, the characters that make the whole text fail with EStringFormat, upper-case
 * encoding, a round trip of all byte values and a fixture file. It also checks that format 0 and
 * empty input give nothing, that the copy format keeps the bytes, and that unknown format numbers
 * raise an error naming the number.
 */
#include "cipher/string_format.h"

#include "cipher/cipher_errors.h"
#include "cipher/tests/test_support.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// `what` labels a failure. `bytesHex` is the expected result written for test::Hex, so "" means no
// bytes.
struct HexDecodeCase {
    const char *what;
    const char *text;
    const char *bytesHex;
};

// The rows fix the rules by example. In "0x41" the 0 is pending when x restarts, so it is dropped
// and 41 remains. In "41X42x43$44" the X drops 41, and the later x and $ are only skipped, giving
// 42 43 44. In "4 1 4" the spaces are skipped and the lone final 4 is dropped.
const HexDecodeCase kHexDecodeCases[] = {
    {"pairs of digits", "414243", "414243"},
    {"lone final digit dropped", "41424", "4142"},
    {"lower case", "abcdef", "abcdef"},
    {"0x prefix restarts", "0x41", "41"},
    {"dollar prefix restarts", "$7f", "7f"},
    {"restart drops what came before", "4142X43", "43"},
    {"restart drops a pending nibble", "4X43", "43"},
    {"only the first restart counts", "41X42x43$44", "424344"},
    {"separators and brackets skipped", "(41 42)[43]{44},45;46:47-48_49/4A\\4B*4C+4D\"4E'4F",
     "4142434445464748494a4b4c4d4e4f"},
    {"whitespace and h skipped", "41\t42\r\n43h 44H", "41424344"},
    {"nibbles pair across separators", "4 1 4", "41"},
    {"only skipped characters", " ()\n", ""},
    {"empty", "", ""},
};

TEST(HexFormat, DecodesByTheTableRules)
{
    for (const HexDecodeCase &c : kHexDecodeCases) {
        EXPECT_EQ(ConvertFromFormat(c.text, kFormatHex), test::Hex(c.bytesHex)) << c.what;
    }
}

TEST(HexFormat, RefusesCharactersOutsideTheTable)
{
    // The NUL case is built with length 3 because a plain literal would end at the NUL. The other
    // rows are a letter past f, a byte above 127, '.' and '#'.
    const std::string refused[] = {"G", "41g2", "4142Z", std::string("41\0", 3), "41\xE9", "4142.", "41#"};
    for (const std::string &text : refused) {
        // A try block is used, not EXPECT_THROW, so that the message text can be compared.
        // ADD_FAILURE is reached only when nothing is thrown.
        try {
            ConvertFromFormat(text, kFormatHex);
            ADD_FAILURE() << "accepted " << text;
        } catch (const EStringFormat &e) {
            EXPECT_STREQ(e.what(), "Input is not an valid Hexadecimal Format.") << text;
        }
    }
}

// The whole text is checked before decoding: a bad character after a restart
// or at the very end still refuses the text.
TEST(HexFormat, ChecksTheWholeTextFirst)
{
    EXPECT_THROW(ConvertFromFormat("X4142G", kFormatHex), EStringFormat);
}

TEST(HexFormat, EncodesUpperCaseHighNibbleFirst)
{
    // Each byte gives its high nibble first: 0x7F gives "7F" and 0xAB gives "AB". An empty input
    // gives an empty string.
    EXPECT_EQ(ConvertToFormat(test::Hex("00017f80abff"), kFormatHex), "00017F80ABFF");
    EXPECT_EQ(ConvertToFormat({}, kFormatHex), "");
}

TEST(HexFormat, RoundTripsEveryByte)
{
    // This covers all 256 byte values, ascending.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = Byte(i);
    }
    // Encoded text goes back through the decoder. This works because the decoder accepts
    // upper-case digits, as the 4A..4F row shows.
    EXPECT_EQ(ConvertFromFormat(ConvertToFormat(all, kFormatHex), kFormatHex), all);
}

// A sealed string of the format sample, written with brackets and line breaks.
TEST(HexFormat, ReadsSampleStringWithLineBreaks)
{
    // ReadFixture throws if the file is missing, which fails the test. AsText views the bytes as
    // text without copying.
    const Bytes text = test::ReadFixture("vectors/sealed-sample/strings/str_ascii_kh2_linebreaks.txt");
    const Bytes bytes = ConvertFromFormat(AsText(text), kFormatHex);
    EXPECT_EQ(bytes, test::Hex("414143530a0000000a000000000000000000010200000000306aedc027415e399e16"));
}

TEST(StringFormats, FormatZeroAndEmptyInputGiveNothing)
{
    EXPECT_EQ(ConvertToFormat(test::Hex("4142"), 0), "");
    EXPECT_TRUE(ConvertFromFormat("4142", 0).empty());
    // Empty input gives nothing even with format 5.
    EXPECT_TRUE(ConvertFromFormat("", 5).empty());
}

TEST(StringFormats, CopyFormatKeepsTheBytes)
{
    // The literal is split after \xff because "A" would otherwise be read as another hex digit of
    // that escape. The length 3 keeps the leading NUL.
    EXPECT_EQ(ConvertToFormat(test::Hex("00ff41"), kFormatCopy), std::string("\0\xff"
                                                                             "A",
                                                                             3));
    EXPECT_EQ(ConvertFromFormat(std::string("\0\xff"
                                            "A",
                                            3),
                                kFormatCopy),
              test::Hex("00ff41"));
}

TEST(StringFormats, UnknownFormatRaises)
{
    // Each number fails in both directions. The message quotes the number as std::to_string writes
    // it, so -1 gives String Format "-1" not exists.
    for (const int format : {2, 17, -1}) {
        try {
            ConvertFromFormat("41", format);
            ADD_FAILURE() << format;
        } catch (const EStringFormat &e) {
            EXPECT_EQ(std::string(e.what()), "String Format \"" + std::to_string(format) + "\" not exists.");
        }
        EXPECT_THROW(ConvertToFormat(test::Hex("41"), format), EStringFormat) << format;
    }
}

} // namespace
} // namespace talvo
