/*
 * Tests the path text conversions: adding the Windows long-path prefix, turning narrow path bytes
 * into a wide string piece by piece and back, and the lenient UTF-8 decoder and unit-by-unit
 * encoder under them. Each case gives an input and the exact expected output, pinning down edge
 * cases such as empty input, malformed byte sequences and lone surrogates.
 */
#include "text/lenient_utf8.h"
#include "text/path_conversion.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Only the prefix is added: relative paths, forward slashes and dot segments pass through, a path
// already carrying the prefix is left as it is, and a share path has its leading backslash pair
// replaced by the UNC form.
TEST(LongPathW, AddsThePrefixAndNormalisesNothing)
{
    const struct {
        const char *name;
        QString expected;
    } cases[] = {
        {"C:\\a\\b", QStringLiteral("\\\\?\\C:\\a\\b")},
        {"\\\\srv\\share\\a", QStringLiteral("\\\\?\\UNC\\srv\\share\\a")},
        {"\\\\?\\C:\\x", QStringLiteral("\\\\?\\C:\\x")},
        {"a/b", QStringLiteral("\\\\?\\a/b")},
        {"..\\x", QStringLiteral("\\\\?\\..\\x")},
        {"", QStringLiteral("\\\\?\\")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LongPathW(c.name), c.expected) << c.name;
    }
}

// Each piece between backslashes is decoded on its own, so one path may mix code pages.
TEST(AnsiPathToWide, ReadsEachPieceInTheCodePageItLooksWritten)
{
    // Données in Windows-1252, été as UTF-8 bytes.
    EXPECT_EQ(AnsiPathToWide("Donn\xE9"
                             "es\\\xC3\xA9t\xC3\xA9"),
              QStringLiteral("Données\\été"));
    // ñ is outside the list: the piece is decoded as UTF-8, the byte falls back to Latin-1.
    EXPECT_EQ(AnsiPathToWide("Espa\xF1"
                             "a\\x"),
              QStringLiteral("España\\x"));
    // The expected value shows a lone high byte read through Windows-1252, where Latin-1 would
    // give a control character.
    EXPECT_EQ(AnsiPathToWide("prix \x80"), QStringLiteral("prix €"));
    // The leading backslash pair of a share path yields empty pieces that must come through
    // unchanged.
    EXPECT_EQ(AnsiPathToWide("\\\\srv\\\xC0"), QStringLiteral("\\\\srv\\À"));
    // Empty input gives an empty string.
    EXPECT_EQ(AnsiPathToWide(""), QString());
}

TEST(WidePathToAnsi, KnownPiecesBecomeWindows1252OthersStayUtf8)
{
    // Each piece is judged alone: one that Windows-1252 can hold becomes single bytes, one with
    // any character outside it is written as UTF-8.
    EXPECT_EQ(WidePathToAnsi(QStringLiteral("été\\日本語")),
              "\xE9t\xE9\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(WidePathToAnsi(QStringLiteral("a\\b")), "a\\b");
}

// Malformed input never fails and never gives a replacement character: a bad lead byte is taken as
// one Latin-1 character and decoding resumes at the next byte, a sequence cut off at the end keeps
// only its lead byte, and overlong forms and code points above U+10FFFF are refused the same way.
TEST(LenientUtf8, DecodesEveryByteSequenceWithoutFailing)
{
    const struct {
        const char *description;
        std::string bytes;
        QString expected;
    } cases[] = {
        {"two-byte letter", "\xC3\xA9", QStringLiteral("é")},
        {"three-byte sign", "\xE2\x82\xAC", QStringLiteral("€")},
        {"four bytes give a surrogate pair", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"lone continuation byte", "a\x80z", QString::fromLatin1("a\x80z")},
        {"wrong continuation: lead as Latin-1, go on", "\xC3(x", QString::fromLatin1("\xC3(x")},
        {"cut off at the end: lead only, text ends", "ab\xE2\x82", QString::fromLatin1("ab\xE2")},
        {"bytes F8 to FF", "\xF8\xFF", QString::fromLatin1("\xF8\xFF")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80",
         QString::fromLatin1("\xF4") + QString::fromLatin1("\x90\x80\x80")},
        {"smallest two- and three-byte codes", "\xC2\x80\xE0\xA0\x80", QString(QChar(0x80)) + QChar(0x800)},
        {"overlong slash", "\xC0\xAF", QString::fromLatin1("\xC0\xAF")},
        {"overlong NUL", "a\xC0\x80", QString::fromLatin1("a\xC0\x80")},
        {"overlong line break in three bytes", "\xE0\x80\x8A", QString::fromLatin1("\xE0\x80\x8A")},
        {"overlong euro sign in four bytes", "\xF0\x82\x82\xAC", QString::fromLatin1("\xF0\x82\x82\xAC")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DecodeUtf8Lenient(c.bytes), c.expected) << c.description;
    }
}

TEST(LenientUtf8, EncodesSurrogatePairsAsOneSequenceAndLoneSurrogatesAsThreeBytes)
{
    EXPECT_EQ(EncodeUtf8Units(QString::fromUtf8("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
    // A lone surrogate is encoded as its own three-byte form, which strict UTF-8 would reject.
    EXPECT_EQ(EncodeUtf8Units(QString(QChar(0xD800))), "\xED\xA0\x80");
    EXPECT_EQ(EncodeUtf8Units(QStringLiteral("aé€")), "a\xC3\xA9\xE2\x82\xAC");
    const QString mixed = QString::fromUtf8("x\xF0\x9F\x98\x80y");
    // Encoding and then leniently decoding a mix of plain and surrogate-pair characters must give
    // the input back.
    EXPECT_EQ(DecodeUtf8Lenient(EncodeUtf8Units(mixed)), mixed);
}

} // namespace
} // namespace talvo
