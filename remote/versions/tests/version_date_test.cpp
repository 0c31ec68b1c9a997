/*
 * Checks that VersionDate takes the date from a name that starts with the exact upper-case prefix,
 * and falls back to the modification time for any other name. It gives 0 when the text between the
 * prefix and the first hyphen cannot be read as a date. Each case carries the reason it exists,
 * printed on failure. The second test goes through the listing-entry overload with a UTF-8 name.
 */
#include "versions/version_date.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace talvo {
namespace {

// 2026-12-11 14:05 UTC, as a date-time, its hexadecimal form and Unix seconds.
const double kDated = std::bit_cast<double>(std::uint64_t(0x40E6A3F2C71C71C7));
// The same date's digits as text, built into the names below in upper and lower case.
const char kDatedHex[] = "40E6A3F2C71C71C7";
constexpr std::int64_t kModified = 1796997900;
const double kModifiedDate = UnixTimeToDateTime(kModified);

// A prefix in any other letter case is no prefix, so such names fall back to the modification
// time. A true prefix followed by unreadable digits gives 0, not the modification time.
TEST(VersionDate, DatedNamesCarryTheirDateOtherNamesTheModificationTime)
{
    const QString hex = QString::fromLatin1(kDatedHex);
    const struct {
        QString name;
        double expected;
        const char *why;
    } cases[] = {
        {"DATET" + hex + "-rapport.doc.bkp", kDated, "dated name"},
        {"DATET" + hex + "-rapport-2026.doc.zip", kDated, "the name part holds hyphens"},
        {"DATET" + hex.toLower() + "-rapport.doc.bkp", kDated, "lower-case digits"},
        {"datet" + hex + "-rapport.doc.bkp", kModifiedDate, "prefix in lower case"},
        {"Datet" + hex + "-rapport.doc.bkp", kModifiedDate, "prefix in mixed case"},
        {"rapport.doc.zip", kModifiedDate, "no prefix"},
        {"DATET" + hex + "rapport.doc.bkp", 0.0, "no hyphen after the prefix"},
        {"DATET" + hex.left(15) + "-rapport.doc.bkp", 0.0, "15 digits"},
        {"DATET" + hex.left(15) + "G-rapport.doc.bkp", 0.0, "a letter outside hexadecimal"},
        {"DATET-" + hex + "-rapport.doc.bkp", 0.0, "hyphen right after the prefix"},
        {"DATETFFF0000000000000-nan.bkp", 0.0, "digits of an infinite value"},
        {"DATET", 0.0, "the prefix alone"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VersionDate(c.name, kModified), c.expected) << c.why << ": " << c.name.toStdString();
    }
}

TEST(VersionDate, ReadsTheNameAndTimeOfAListingEntry)
{
    TElSftpFileInfo dated;
    dated.Name = std::string("DATET") + kDatedHex + "-\xc3\xa9t\xc3\xa9.txt.bkp";
    dated.Attributes.ModificationTime = kModified;
    EXPECT_EQ(VersionDate(dated), kDated);

    // Starts from the dated entry so that the plain one differs only in its name and keeps the
    // same modification time.
    TElSftpFileInfo plain = dated;
    plain.Name = "\xc3\xa9t\xc3\xa9.txt";
    EXPECT_EQ(VersionDate(plain), kModifiedDate);
}

} // namespace
} // namespace talvo
