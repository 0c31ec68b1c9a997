/*
 * Tests the string wrappers around the sealed buffer: sealing text into raw or hexadecimal form,
 * opening either form with the same call, telling whether a sealed string is encrypted, and how
 * non-hexadecimal input and empty text are reported. SealText always asks for mode 0, no CRC and
 * hexadecimal output.
 */
#include "sealed/sealed_string.h"

#include "cipher/cipher_errors.h"
#include "cipher/string_format.h"
#include "sealed/sealed_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace talvo {
namespace {

std::string SealText(std::string_view plain, std::string_view pass, TKeyHash keyHash = kDefaultKeyHash)
{
    std::string sealed;
    // The two bools ask for no CRC and for hexadecimal output; with false, false the result is the
    // raw buffer.
    EXPECT_TRUE(SealCompressAndEncryptString(plain, sealed, pass, 0, true, true, keyHash));
    return sealed;
}

TEST(SealedString, StoredPasswordsAreUpperCaseHexOfAMode0BufferWithoutCrc)
{
    const std::string sealed = SealText("motdepasse", "k3y!Sx", TKeyHash::RipeMD128);
    // 24-byte header + 10 bytes, two digits each.
    ASSERT_EQ(sealed.size(), 68u);
    // The first eight digits are the magic, then 0A in both size fields for the 10 bytes, and the
    // final 01 is the RipeMD128 record.
    EXPECT_EQ(sealed.substr(0, 40), "414143530A0000000A0000000000000000000101");
    EXPECT_TRUE(std::none_of(sealed.begin(), sealed.end(), [](char ch) { return std::islower(ch); }));

    std::string plain;
    EXPECT_TRUE(SealDecompressAndDecryptString(sealed, plain, "k3y!Sx", TKeyHash::RipeMD128));
    EXPECT_EQ(plain, "motdepasse");
}

TEST(SealedString, OpensRawAndHexFormsAlike)
{
    std::string raw;
    ASSERT_TRUE(SealCompressAndEncryptString("secret", raw, "pin", 0, false, false));
    EXPECT_EQ(raw.substr(0, 4), "AACS");

    for (const std::string &form : {raw, ConvertToFormat(AsBytes(raw), kFormatHex)}) {
        // Starting from "stale" shows that the call replaces the output.
        std::string plain = "stale";
        EXPECT_TRUE(SealDecompressAndDecryptString(form, plain, "pin"));
        EXPECT_EQ(plain, "secret");
    }
}

TEST(SealedString, IsEncryptedAnswersForEachForm)
{
    const std::string hex = SealText("secret", "pin");
    std::string lower = hex;
    // Lower-case digits must be accepted as well.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });

    std::string unencrypted;
    ASSERT_TRUE(SealCompressAndEncryptString("secret", unencrypted, "", 0, true, false));

    EXPECT_TRUE(SealIsEncryptedString(hex));
    EXPECT_TRUE(SealIsEncryptedString(lower));
    EXPECT_FALSE(SealIsEncryptedString(unencrypted));
    // An unencrypted buffer in hexadecimal is also answered false.
    EXPECT_FALSE(SealIsEncryptedString(ConvertToFormat(AsBytes(unencrypted), kFormatHex)));
    EXPECT_FALSE(SealIsEncryptedString(hex.substr(0, 36))); // 18 bytes: too short to carry the flag
    EXPECT_FALSE(SealIsEncryptedString(""));
}

TEST(SealedString, PlainPasswordsRaiseTheHexFormatError)
{
    std::string plain = "stale";
    try {
        // Text that is not hexadecimal raises EStringFormat instead of returning false, and the
        // output ends up empty.
        SealDecompressAndDecryptString("hello", plain, "pin");
        FAIL() << "no exception";
    } catch (const EStringFormat &e) {
        EXPECT_STREQ(e.what(), "Input is not an valid Hexadecimal Format.");
    }
    EXPECT_TRUE(plain.empty());
    EXPECT_THROW(SealIsEncryptedString("hello"), EStringFormat);
    // Valid hexadecimal that is no sealed buffer is simply not one.
    EXPECT_FALSE(SealDecompressAndDecryptString("41424344", plain, "pin"));
    EXPECT_FALSE(SealIsEncryptedString("41424344"));
}

TEST(SealedString, SealingEmptyTextFails)
{
    std::string sealed = "stale";
    // Empty text is refused like an empty buffer, and the output is cleared.
    EXPECT_FALSE(SealCompressAndEncryptString("", sealed, "pin", 0, true, true));
    EXPECT_TRUE(sealed.empty());
}

} // namespace
} // namespace talvo
