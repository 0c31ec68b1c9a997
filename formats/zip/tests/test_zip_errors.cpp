// EZipException: the message form and the native-error-to-text table.
#include "zip/zip_errors.h"

#include <gtest/gtest.h>

namespace talvo::zip {
namespace {

// The message is the component name and a colon when one is given, then the error text, then " -
// Native error: " and the native number padded with zeros to five digits, so 13 prints as 00013.
TEST(ZipErrors, MessageCarriesComponentNameTextAndFiveDigitNativeError)
{
    EXPECT_STREQ(EZipException(13, "ZipArchiver1").what(),
                 "ZipArchiver1: Archive is not open - Native error: 00013");
    // With no component name, or an empty one as on the next line, the message begins straight
    // with the text.
    EXPECT_STREQ(EZipException(35).what(), "Invalid archive file. - Native error: 00035");
    EXPECT_STREQ(EZipException(5, "").what(),
                 "Invalid compression mode. Mode must be in [0-9] range - Native error: 00005");
    // A third argument fills the %s of the text, here between the quotes the text already carries.
    EXPECT_STREQ(EZipException(19, "", "/tmp/a b").what(),
                 "Cannot create file \"/tmp/a b\" - Native error: 00019");
}

TEST(ZipErrors, NativeErrorsMapToTheirTextIndex)
{
    struct Row {
        int native;
        int code;
    };
    // Several native errors share text index 1, and a native error of 0 keeps index 0.
    for (const Row row : {Row{0, 0}, Row{1, 1}, Row{2, 1}, Row{4, 1}, Row{7, 1}, Row{8, 4}, Row{16, 1},
                          Row{19, 12}, Row{20, 13}, Row{21, 1}, Row{24, 1}, Row{35, 18}, Row{40, 22},
                          Row{48, 27}, Row{55, 32}, Row{57, 27}, Row{59, 34}, Row{62, 37}}) {
        const EZipException error(row.native);
        EXPECT_EQ(error.NativeError(), row.native);
        EXPECT_EQ(error.ErrorCode(), row.code) << "native " << row.native;
    }
    EXPECT_EQ(std::string(ZipErrorText(4)),
              "Invalid size or check sum of file or unsupported compression format");
    // ZipErrorText gives the template itself, with its %s and line break unfilled.
    EXPECT_EQ(std::string(ZipErrorText(36)), "File name is too long: \r\n\"%s\"");
}

} // namespace
} // namespace talvo::zip
