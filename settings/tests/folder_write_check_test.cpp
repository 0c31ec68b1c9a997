// The destination check of a restore: what it creates, what it refuses, and
// that it never leaves its scratch file behind.

#include "files/folder_write_check.h"

#include "files/file_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

class FolderWriteCheck : public ::testing::Test {
protected:
    std::string Path(const QString &relative) const
    {
        return QFile::encodeName(root_.filePath(relative)).toStdString();
    }
    bool ScratchLeftIn(const QString &relative) const
    {
        return QFileInfo::exists(root_.filePath(relative + QStringLiteral("/__tmp__.tmp")));
    }

    QTemporaryDir root_;
};

TEST_F(FolderWriteCheck, AcceptsAnExistingFolderAndRemovesTheScratchFile)
{
    ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("dest")));
    EXPECT_TRUE(FolderAcceptsFiles(Path(QStringLiteral("dest"))));
    EXPECT_FALSE(ScratchLeftIn(QStringLiteral("dest")));
    EXPECT_TRUE(QDir(root_.filePath(QStringLiteral("dest"))).isEmpty());
}

TEST_F(FolderWriteCheck, CreatesTheFolderWithItsMissingParents)
{
    EXPECT_TRUE(FolderAcceptsFiles(Path(QStringLiteral("a/b/c/"))));
    EXPECT_TRUE(LongDirectoryExists(Path(QStringLiteral("a/b/c"))));
    EXPECT_FALSE(ScratchLeftIn(QStringLiteral("a/b/c")));
}

TEST_F(FolderWriteCheck, RefusesWhatCannotHoldFiles)
{
    QFile plain(root_.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("taken/__tmp__.tmp")));

    EXPECT_FALSE(FolderAcceptsFiles(Path(QStringLiteral("plain")))) << "a file, not a folder";
    EXPECT_FALSE(FolderAcceptsFiles(Path(QStringLiteral("plain/below")))) << "a parent that is a file";
    EXPECT_FALSE(FolderAcceptsFiles(Path(QStringLiteral("taken")))) << "the scratch name is a folder";
    EXPECT_TRUE(LongDirectoryExists(Path(QStringLiteral("taken/__tmp__.tmp")))) << "left as it was";
    EXPECT_FALSE(FolderAcceptsFiles("")) << "no folder";
}

} // namespace
} // namespace talvo
