/*
 * Tests the file helpers on real files inside a temporary folder. Path splitting, file and folder
 * existence, creation of nested folders, moves, opening by mode word, size, times, deletion,
 * owner-only permissions, touching and writability are each checked. Paths are given to the
 * helpers as std::string in the local file-name encoding. Times come back as day counts like those
 * in the date tests.
 */
#include "files/file_layer.h"

#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace talvo {
namespace {

class FileLayer : public ::testing::Test {
protected:
    std::string Path(const char *name) const
    {
        // QFile::encodeName turns the path into the local 8-bit file-name encoding the system
        // calls expect.
        return QFile::encodeName(folder_.filePath(QString::fromLatin1(name))).toStdString();
    }
    void CreateFile(const char *name, const QByteArray &contents = "x") const
    {
        test::WriteFile(QString::fromStdString(Path(name)), contents);
    }

    QTemporaryDir folder_;
};

// The path part keeps its trailing separator, so the two parts joined give back the input. "/"
// falls wholly into the path part, and empty input gives two empty parts.
TEST(PathParts, SplitAtTheLastSeparator)
{
    const struct {
        const char *path;
        const char *pathPart;
        const char *namePart;
    } cases[] = {
        {"/a/b.txt", "/a/", "b.txt"},
        {"b.txt", "", "b.txt"},
        {"/a/", "/a/", ""},
        {"/", "/", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ExtractPathPart(c.path), c.pathPart) << c.path;
        EXPECT_EQ(ExtractNamePart(c.path), c.namePart) << c.path;
    }
    // Only one trailing separator is removed: "/a//" becomes "/a/". A path without one is returned
    // unchanged.
    EXPECT_EQ(ExcludeTrailingBackslashA("/a//"), "/a/");
    EXPECT_EQ(ExcludeTrailingBackslashA("/a"), "/a");
}

// A single trailing separator after a file name is ignored, so the file still counts. A folder
// never counts as a file, with or without one.
TEST_F(FileLayer, FileExistsTellsFilesFromFoldersAndIgnoresOneTrailingSeparator)
{
    CreateFile("file");
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder")));
    EXPECT_TRUE(LongFileExists(Path("file")));
    EXPECT_TRUE(LongFileExists(Path("file") + "/"));
    EXPECT_FALSE(LongFileExists(Path("folder")));
    EXPECT_FALSE(LongFileExists(Path("folder") + "/"));
    EXPECT_FALSE(LongFileExists(Path("missing")));
    EXPECT_FALSE(LongFileExists(""));
    EXPECT_TRUE(LongDirectoryExists(Path("folder")));
    EXPECT_FALSE(LongDirectoryExists(Path("file")));
    EXPECT_TRUE(PathExists(Path("file")));
    EXPECT_TRUE(PathExists(Path("folder") + "/"));
    EXPECT_FALSE(PathExists(""));
}

TEST_F(FileLayer, ForceDirectoriesCreatesEveryMissingLevel)
{
    // Empty and root paths both report success.
    EXPECT_TRUE(LongForceDirectories(""));
    EXPECT_TRUE(LongForceDirectories("/"));
    // A two-character name is a real folder here, not a drive.
    const std::string nested = Path("a") + "/b/c/";
    EXPECT_TRUE(LongForceDirectories(nested));
    EXPECT_TRUE(LongDirectoryExists(Path("a") + "/b/c"));
    EXPECT_TRUE(LongForceDirectories(nested)) << "an existing folder is success";

    CreateFile("blocker");
    // A parent that is a regular file makes the creation fail.
    EXPECT_FALSE(LongForceDirectories(Path("blocker") + "/below"));
}

TEST_F(FileLayer, ForceDirectoriesCreatesShortRelativeNames)
{
    const QString previous = QDir::currentPath();
    // Relative names resolve against the current folder, so the test moves into the temporary one.
    // It restores the previous folder before any EXPECT, so later tests run from the usual place.
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const bool created = LongForceDirectories("a/b");
    const bool single = LongForceDirectories("c");
    QDir::setCurrent(previous);
    EXPECT_TRUE(created);
    EXPECT_TRUE(single);
    EXPECT_TRUE(LongDirectoryExists(Path("a") + "/b"));
    EXPECT_TRUE(LongDirectoryExists(Path("c")));
}

TEST_F(FileLayer, MoveNeverReplacesAnExistingFile)
{
    CreateFile("old", "old");
    CreateFile("taken", "taken");
    // The refused move must leave both files as they were, including the contents of the
    // destination.
    EXPECT_FALSE(LongMoveFile(Path("old"), Path("taken")));
    EXPECT_EQ(test::ReadFile(QString::fromStdString(Path("taken"))), "taken");
    EXPECT_TRUE(LongMoveFile(Path("old"), Path("new")));
    EXPECT_FALSE(LongFileExists(Path("old")));
    EXPECT_EQ(test::ReadFile(QString::fromStdString(Path("new"))), "old");
}

TEST_F(FileLayer, OpenChecksTheModeWordFirst)
{
    CreateFile("data", "abc");
    const struct {
        unsigned mode;
        bool opens;
    } cases[] = {
        {0x20, true},  {0x21, true},  {0x40, true},  {0x41, true},  {0x42, true},
        {0x03, false}, {0x23, false}, {0x50, false}, {0xF0, false},
    };
    // Of the mode words listed, only the five marked true open the file. The others fail even
    // though the file exists and is readable.
    for (const auto &c : cases) {
        const int handle = LongFileOpen(Path("data"), c.mode);
        EXPECT_EQ(handle != kInvalidHandle, c.opens) << std::hex << c.mode;
        LongFileClose(handle);
    }
    EXPECT_EQ(LongFileOpen(Path("missing"), 0x20), kInvalidHandle);

    // Opening an existing file with kCreateMode truncates it to zero bytes rather than failing.
    const int created = LongFileOpen(Path("data"), kCreateMode);
    ASSERT_NE(created, kInvalidHandle);
    LongFileClose(created);
    EXPECT_EQ(GetFileSize64(Path("data")), 0) << "create truncates";
}

TEST_F(FileLayer, SizeDeletionAndLastWriteTime)
{
    CreateFile("sized", QByteArray(1234, 'z'));
    EXPECT_EQ(GetFileSize64(Path("sized")), 1234);
    // A missing file gives -1, so it cannot be mistaken for an empty file of size 0.
    EXPECT_EQ(GetFileSize64(Path("missing")), -1);

    // 2026-12-11 14:05:00 UTC is day 46367 + 14:05.
    const struct utimbuf times {
        1796997900, 1796997900
    };
    ASSERT_EQ(::utime(Path("sized").c_str(), &times), 0);
    // 14:05 is 845 minutes, or 845/1440 of a day, added to day 46367.
    EXPECT_DOUBLE_EQ(FileLastWriteUtc(Path("sized")), 46367.0 + (14 * 60 + 5) / 1440.0);
    // For a missing file, FileLastWriteUtc gives 0 while LongFileModifiedTime gives -1.
    EXPECT_EQ(FileLastWriteUtc(Path("missing")), 0);
    EXPECT_EQ(LongFileModifiedTime(Path("missing")), -1);

    EXPECT_TRUE(LongDeleteFile(Path("sized")));
    // The second delete fails because the file is already gone.
    EXPECT_FALSE(LongDeleteFile(Path("sized")));
}

TEST_F(FileLayer, OwnerOnlyFilesAndFolders)
{
    CreateFile("kept", "contents");
    EXPECT_TRUE(CreateOwnerOnlyFile(Path("kept")));
    EXPECT_EQ(test::ReadFile(QString::fromStdString(Path("kept"))), "contents") << "an existing file is not emptied";
    EXPECT_TRUE(CreateOwnerOnlyFile(Path("new")));
    EXPECT_EQ(test::FileMode(QString::fromStdString(Path("new"))), 0600u);
    // The parent folder does not exist, so the call fails rather than creating it.
    EXPECT_FALSE(CreateOwnerOnlyFile(Path("missing/new")));

    ASSERT_TRUE(LongCreateDir(Path("folder")));
    EXPECT_TRUE(MakeFolderOwnerOnly(Path("folder")));
    // 0700 gives the owner read, write and search, and nobody else any access.
    EXPECT_EQ(test::FileMode(QString::fromStdString(Path("folder"))), 0700u);
    EXPECT_FALSE(MakeFolderOwnerOnly(Path("missing")));
}

TEST_F(FileLayer, TouchAndWritable)
{
    CreateFile("old");
    const struct utimbuf times {
        1000000000, 1000000000
    };
    ASSERT_EQ(::utime(Path("old").c_str(), &times), 0);
    const TDateTime before = FileLastWriteUtc(Path("old"));
    EXPECT_TRUE(TouchFile(Path("old")));
    // Touching sets the write time to now, which is more than a year after the 1000000000-second
    // stamp set above.
    EXPECT_GT(FileLastWriteUtc(Path("old")), before + 365) << "now, not 2001";
    EXPECT_FALSE(TouchFile(Path("missing")));

    EXPECT_TRUE(IsWritable(Path("old")));
    EXPECT_FALSE(IsWritable(Path("missing")));
}

} // namespace
} // namespace talvo
