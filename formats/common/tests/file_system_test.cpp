// File-system questions on real entries in a private temporary folder.
#include "common/file_system.h"

#include "common/tests/temporary_folder.h"

#include <sys/stat.h>

namespace talvo {
namespace {

using FileSystemTest = testing::TTemporaryFolderTest;

// EntryStatus describes the entry itself, so a link stays a link, while TargetStatus describes
// what a link leads to.
TEST_F(FileSystemTest, EntryAndTargetStatusTellEveryKind)
{
    const auto file = WriteFile("file", "12345");
    std::filesystem::create_directory(folder_ / "folder");
    std::filesystem::create_symlink(file, folder_ / "link-to-file");
    // The link points at "gone", which is never created, so its target is missing while the link
    // itself exists.
    std::filesystem::create_symlink(folder_ / "gone", folder_ / "dangling");
    // A named pipe is neither file, folder nor link, so it counts as Other.
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);

    const struct {
        const char *name;
        TEntryType entry;
        TEntryType target;
    } cases[] = {
        {"file", TEntryType::File, TEntryType::File},
        {"folder", TEntryType::Folder, TEntryType::Folder},
        {"link-to-file", TEntryType::Link, TEntryType::File},
        {"dangling", TEntryType::Link, TEntryType::Missing},
        {"pipe", TEntryType::Other, TEntryType::Other},
        {"missing", TEntryType::Missing, TEntryType::Missing},
        // A file where a folder should be: the system cannot say "missing".
        {"file/inside", TEntryType::Unknown, TEntryType::Unknown},
    };
    for (const auto &row : cases) {
        EXPECT_EQ(EntryStatus(folder_ / row.name).type, row.entry) << row.name;
        EXPECT_EQ(TargetStatus(folder_ / row.name).type, row.target) << row.name;
    }
}

TEST_F(FileSystemTest, StatusCarriesSizeTimeAndPermissions)
{
    const auto file = WriteFile("file", "12345");
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    // file_time_type's epoch depends on the library, so the expected time comes from stat below
    // rather than from a fixed number.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type(std::chrono::seconds(0)));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const TEntryStatus status = EntryStatus(file);
    EXPECT_EQ(status.size, 5u);
    // Only the permission bits are reported, without the bits that give the entry's type.
    EXPECT_EQ(status.permissions, 0640u);
    EXPECT_EQ(status.modified, info.st_mtime);
}

TEST_F(FileSystemTest, WriteAccess)
{
    const auto file = WriteFile("file", "x");
    EXPECT_EQ(WriteAccessOf(file), TWriteAccess::Allowed);
    EXPECT_EQ(WriteAccessOf(folder_ / "missing"), TWriteAccess::Unknown) << "missing is not a refusal";
}

TEST_F(FileSystemTest, MakeFolderMakesOneLevelAndAcceptsATakenName)
{
    EXPECT_TRUE(MakeFolder(folder_ / "new"));
    EXPECT_EQ(EntryStatus(folder_ / "new").type, TEntryType::Folder);
    // Asking again for an existing folder still succeeds.
    EXPECT_TRUE(MakeFolder(folder_ / "new")) << "already there";
    // Only one level is made: a missing parent makes the call fail.
    EXPECT_FALSE(MakeFolder(folder_ / "missing" / "deeper"));
}

TEST_F(FileSystemTest, FlushFolder)
{
    EXPECT_TRUE(FlushFolder(folder_));
    EXPECT_FALSE(FlushFolder(folder_ / "missing"));
    EXPECT_FALSE(FlushFolder(WriteFile("file", "x"))) << "a file is no folder";
}

} // namespace
} // namespace talvo
