// The dated name of an uploaded file, and which local names the server can take.

#include "disk/upload_name.h"

#include "dates/date_time.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/time.h>

namespace talvo {
namespace {

class UploadNameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pid and the test's name keep runs and tests apart; TearDown removes the folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("upload_name_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(UploadNameTest, CarriesTheLastWriteTimeInUtcAndTheName)
{
    // The space in the name is kept as it is in the dated name.
    const auto file = folder_ / "rapport final.doc";
    std::ofstream(file) << "x";
    // 2026-03-29 01:30:00 UTC: inside a daylight-saving change in Europe, which
    // must not move a UTC date.
    const timeval times[2] = {{1774747800, 0}, {1774747800, 0}};
    // utimes sets both the access and the modification time; the name follows the last write time.
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
    // The fields are year, month, a 0 in the third place, day, hour, minute, second and
    // millisecond, giving 2026-03-29 01:30:00.
    const TDateTime expected = SystemTimeToDateTimeChecked({2026, 3, 0, 29, 1, 30, 0, 0});
    // The name is "DATET", the hexadecimal form of the date, "-", the local name, and ".fic" added
    // at the end.
    EXPECT_EQ(DatedUploadName(file),
              QStringLiteral("DATET") + DateToHex(expected) + QStringLiteral("-rapport final.doc.fic"));
}

TEST_F(UploadNameTest, IsTheSameForAnUnchangedFileAndNewForAChangedOne)
{
    const auto file = folder_ / "a.txt";
    std::ofstream(file) << "x";
    // 1700000000 seconds, then 60 seconds later below.
    const timeval before[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimes(file.c_str(), before), 0);
    const QString first = DatedUploadName(file);
    // Two calls on an unchanged file give one name, which is how a second drop of the same file
    // finds it already on the server.
    EXPECT_EQ(DatedUploadName(file), first);
    const timeval after[2] = {{1700000060, 0}, {1700000060, 0}};
    ASSERT_EQ(::utimes(file.c_str(), after), 0);
    // A write time one minute later gives a new name.
    EXPECT_NE(DatedUploadName(file), first);
}

TEST(ServerCanTake, OnlyNamesThatAreUtf8Text)
{
    // ServerCanTake takes raw name bytes, and any valid UTF-8 is accepted.
    EXPECT_TRUE(ServerCanTake("plain.txt"));
    EXPECT_TRUE(ServerCanTake("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.txt")); // "été €.txt"
    EXPECT_FALSE(ServerCanTake("caf\xe9.txt"));                       // Latin-1 bytes
    // Bytes that cannot form UTF-8 are refused.
    EXPECT_FALSE(ServerCanTake("\xff\xfe"));
}

} // namespace
} // namespace talvo
