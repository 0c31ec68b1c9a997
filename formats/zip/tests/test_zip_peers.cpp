// Archives made by real peers (testdata/zip/make_fixtures.sh: 7-Zip, Info-ZIP
// zip, bsdtar) are extracted and compared byte for byte with their sources,
// with the right password and with a wrong one.
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

namespace talvo::zip::test {
namespace {

// Password of the encrypted fixtures; the wrong-password test passes a different one.
const std::string kPassword = "Secret123";

// One fixture archive and the names it must extract to.
struct PeerFixture {
    const char *file;
    std::vector<std::string> entries; // relative to testdata/zip/src
};

// Lets gtest print a parameter by its archive file name.
std::ostream &operator<<(std::ostream &out, const PeerFixture &f)
{
    return out << f.file;
}

class PeerArchive : public testing::TestWithParam<PeerFixture> {};

TEST_P(PeerArchive, ExtractsEveryEntryIdenticalToItsSource)
{
    ScratchDir dest;
    // ExtractLikeService aborts on the first failure, so an archiveError of 0 means no entry
    // failed and no password prompt led to a skip.
    const auto run = ExtractLikeService(FixtureDir() / GetParam().file, dest.Path(), kPassword);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.archiveError, 0) << run.failedItem;
    const auto files = FilesBelow(dest.Path());
    // Equal counts, with each expected name found below, mean no extra file was written.
    ASSERT_EQ(files.size(), GetParam().entries.size());
    for (const auto &name : GetParam().entries) {
        ASSERT_TRUE(files.count(name)) << name;
        EXPECT_EQ(files.at(name), ReadAll(FixtureDir() / "src" / name)) << name;
    }
}

TEST_P(PeerArchive, TestsCleanWithTheRightPassword)
{
    const auto run = TestLikeService(FixtureDir() / GetParam().file, kPassword);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.archiveError, 0) << run.failedItem;
}

// The encrypted fixtures hold only root files; the plain 7-Zip archives also carry sub/gamma.txt.
const std::vector<std::string> kRootFiles = {"alpha.txt", "beta.bin", "empty.txt"};
const std::vector<std::string> kWithFolder = {"alpha.txt", "beta.bin", "empty.txt", "sub/gamma.txt"};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PeerArchive,
    testing::Values(PeerFixture{"7zz_stored.zip", kWithFolder}, PeerFixture{"7zz_deflate.zip", kWithFolder},
                    PeerFixture{"7zz_zipcrypto.zip", kRootFiles}, PeerFixture{"7zz_aes128.zip", kRootFiles},
                    PeerFixture{"7zz_aes192.zip", kRootFiles}, PeerFixture{"7zz_aes256.zip", kRootFiles},
                    PeerFixture{"7zz_utf8.zip", {"café ünï.txt"}},
                    PeerFixture{"infozip_classic.zip", kRootFiles},
                    PeerFixture{"bsdtar_aes.zip", kRootFiles}));

// An encrypted fixture and the entries that a wrong password must still let through.
struct EncryptedFixture {
    const char *file;
    std::vector<std::string> plainEntries; // entries the peer left unencrypted
};

std::ostream &operator<<(std::ostream &out, const EncryptedFixture &f)
{
    return out << f.file;
}

class EncryptedPeerArchive : public testing::TestWithParam<EncryptedFixture> {};

// A wrong password skips every encrypted entry: none is written and an
// existing file of the same name keeps its content.
TEST_P(EncryptedPeerArchive, WrongPasswordWritesNothingAndKeepsExistingFiles)
{
    ScratchDir dest;
    const Bytes previous = {'o', 'l', 'd'};
    WriteAll(dest / "alpha.txt", previous);
    const auto run = ExtractLikeService(FixtureDir() / GetParam().file, dest.Path(), "wrong");
    // -10 is what the service configuration records when the password callback is asked and skips
    // the entry.
    EXPECT_EQ(run.archiveError, -10);
    auto files = FilesBelow(dest.Path());
    EXPECT_EQ(files["alpha.txt"], previous);
    // The preexisting file is removed from the map first, then each plain entry, so anything left
    // was written from an encrypted entry.
    files.erase("alpha.txt");
    for (const auto &plain : GetParam().plainEntries)
        EXPECT_EQ(files.erase(plain), 1u) << plain;
    // The message reads the first leftover name, and gtest builds it only when the map is not
    // empty.
    EXPECT_TRUE(files.empty()) << files.begin()->first;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EncryptedPeerArchive,
                         testing::Values(EncryptedFixture{"7zz_zipcrypto.zip", {}},
                                         EncryptedFixture{"7zz_aes128.zip", {}},
                                         EncryptedFixture{"7zz_aes192.zip", {}},
                                         EncryptedFixture{"7zz_aes256.zip", {}},
                                         EncryptedFixture{"infozip_classic.zip", {}},
                                         EncryptedFixture{"bsdtar_aes.zip", {"empty.txt"}}));

// The system extracts with Recurse off: only items at the archive's root.
TEST(PeerArchiveSearch, WithoutRecurseOnlyRootItemsAreFoundAndExtracted)
{
    ScratchDir dest;
    // The last argument turns Recurse off.
    const auto run = ExtractLikeService(FixtureDir() / "7zz_deflate.zip", dest.Path(), "", false);
    EXPECT_TRUE(run.completed);
    const auto files = FilesBelow(dest.Path());
    EXPECT_EQ(files.size(), 3u);
    EXPECT_FALSE(files.count("sub/gamma.txt"));

    TZipArchiver archiver;
    archiver.Options.Recurse = false;
    archiver.FileName = FixtureDir() / "7zz_deflate.zip";
    archiver.OpenArchive();
    TZipArchiveItem item;
    // With Recurse off, a mask that names a folder still reaches into it, and the backslash in the
    // mask matches an item whose folder path is stored with a slash.
    ASSERT_TRUE(archiver.FindFirst("sub\\*.*", item, kSearchAllAttributes, ""));
    EXPECT_EQ(item.FileName, "gamma.txt");
    EXPECT_EQ(item.FolderPath, "sub/");
    EXPECT_EQ(item.UncompressedSize, 16);
    EXPECT_FALSE(archiver.FindNext(item));
}

TEST(PeerArchiveSearch, FindFirstReportsTheItemFields)
{
    TZipArchiver archiver;
    archiver.FileName = FixtureDir() / "7zz_aes256.zip";
    archiver.OpenArchive();
    TZipArchiveItem item;
    // The fourth argument is an exclusion mask, so beta.bin is passed over between the two finds.
    ASSERT_TRUE(archiver.FindFirst("*.*", item, kSearchAllAttributes, "*.bin"));
    EXPECT_EQ(item.FileName, "alpha.txt");
    EXPECT_TRUE(item.Encrypted);
    EXPECT_EQ(item.UncompressedSize, 33000);
    EXPECT_GT(item.SavedPercent, 90.0);
    ASSERT_TRUE(archiver.FindNext(item));
    EXPECT_EQ(item.FileName, "empty.txt") << "beta.bin is excluded";
    // An empty entry counts as 100 percent saved.
    EXPECT_EQ(item.SavedPercent, 100.0);
    EXPECT_FALSE(archiver.FindNext(item));
}

// make_fixtures.sh stamps the sources 2024-05-06 07:08:10 local time; the
// extracted file must carry that instant (DOS times have 2 s resolution).
TEST(PeerArchiveDates, ExtractedFileTakesTheItemsDosTime)
{
    ScratchDir dest;
    ExtractLikeService(FixtureDir() / "7zz_deflate.zip", dest.Path(), "");
    std::tm stamp{};
    // tm counts years from 1900 and months from zero.
    stamp.tm_year = 2024 - 1900, stamp.tm_mon = 4, stamp.tm_mday = 6;
    // A tm_isdst of -1 lets mktime decide daylight saving for the local time, as the stamp was set
    // in local time.
    stamp.tm_hour = 7, stamp.tm_min = 8, stamp.tm_sec = 10, stamp.tm_isdst = -1;
    struct stat info {};
    ASSERT_EQ(::stat((dest / "alpha.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, std::mktime(&stamp));
}

} // namespace
} // namespace talvo::zip::test
