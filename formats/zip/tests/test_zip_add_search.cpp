// Which disk entries AddFiles takes, and the names it stores them under.
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace talvo::zip::test {
namespace {

class ZipAddSearch : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"a.txt", "b.log", "ends..", "sub/c.txt", "sub/deep/d.txt", "x.txt/e.txt"}) {
            std::filesystem::create_directories((dir_ / "src" / name).parent_path());
            WriteAll(dir_ / "src" / name, AsBytes(name));
        }
    }

    // The stored names, in archive order.
    std::vector<std::string> Added(const std::string &mask, bool recurse,
                                   std::uint32_t attributes = kSearchAllAttributes)
    {
        TZipArchiver archiver;
        archiver.Options.Recurse = recurse;
        archiver.FileName = dir_ / "a.zip";
        std::filesystem::remove(archiver.FileName);
        archiver.OpenArchive();
        archiver.BaseDir = dir_ / "src";
        EXPECT_TRUE(archiver.AddFiles(mask, attributes, ""));
        std::vector<std::string> names;
        TZipArchiveItem item;
        archiver.Options.Recurse = true;
        for (bool more = archiver.FindFirst("*", item, kSearchAllAttributes, ""); more;
             more = archiver.FindNext(item))
            names.push_back(item.FolderPath + item.FileName);
        return names;
    }

    ScratchDir dir_;
};

TEST_F(ZipAddSearch, PlainNameIsTakenExactlyEvenWithTrailingDots)
{
    EXPECT_EQ(Added("ends..", false), std::vector<std::string>{"ends.."});
    EXPECT_TRUE(Added("A.TXT", false).empty()) << "the file system's names are case-sensitive";
}

// The folder bit of the attribute mask adds a sub-folder whose name matches
// and searches it with the same pattern; recursion searches every sub-folder.
TEST_F(ZipAddSearch, FoldersFollowTheAttributeMaskAndRecursion)
{
    EXPECT_EQ(Added("*.txt", false), (std::vector<std::string>{"a.txt", "x.txt", "x.txt/e.txt"}));
    EXPECT_EQ(Added("*.txt", false, kSearchAllAttributes & ~kAttributeFolder),
              std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Added("*.txt", true, kSearchAllAttributes & ~kAttributeFolder),
              (std::vector<std::string>{"a.txt", "sub/c.txt", "sub/deep/d.txt", "x.txt/e.txt"}));
    EXPECT_EQ(Added("sub/c.txt", true), std::vector<std::string>{"sub/c.txt"})
        << "a plain name with a folder is not carried into sub-folders";
}

TEST_F(ZipAddSearch, FolderItemsAreStoredUnencryptedWithFlagBit1)
{
    TZipArchiver archiver;
    archiver.Options.Recurse = false;
    archiver.SetPassword("Secret123");
    archiver.FileName = dir_ / "a.zip";
    archiver.OpenArchive();
    archiver.BaseDir = dir_ / "src";
    ASSERT_TRUE(archiver.AddFiles("x.txt", kSearchAllAttributes, ""));
    archiver.CloseArchive();
    const Bytes archive = ReadAll(dir_ / "a.zip");
    ASSERT_GE(archive.size(), 30u);
    EXPECT_EQ(archive[6] | archive[7] << 8, 0x0002) << "flags of the first local header";
    EXPECT_EQ(archive[8] | archive[9] << 8, 0) << "stored";
    EXPECT_EQ(AsText(ByteSpan(archive).subspan(30, 6)), "x.txt/");
    // The folder is searched for "x.txt" again, which e.txt does not match.
    TZipArchiver reader;
    reader.FileName = dir_ / "a.zip";
    reader.OpenArchive();
    EXPECT_EQ(reader.ItemCount(), 1u);
    const auto run = ExtractLikeService(dir_ / "a.zip", dir_ / "out", "Secret123");
    EXPECT_EQ(run.archiveError, 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "out" / "x.txt"));
    EXPECT_TRUE(FilesBelow(dir_ / "out").empty());
}

// A link to a file counts as the file; links to folders, pipes and the like
// are never taken.
TEST_F(ZipAddSearch, OnlyFilesAndRealFoldersAreTaken)
{
    std::filesystem::create_symlink(dir_ / "src" / "a.txt", dir_ / "src" / "link.txt");
    std::filesystem::create_directory_symlink(dir_ / "src" / "sub", dir_ / "src" / "linked.txt");
    ASSERT_EQ(::mkfifo((dir_ / "src" / "pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(Added("*.txt", false), (std::vector<std::string>{"a.txt", "link.txt", "x.txt", "x.txt/e.txt"}));
}

} // namespace
} // namespace talvo::zip::test
