// The destination check of a restore: what it creates, what it refuses, and
// that it never leaves its scratch file behind.

#include "files/folder_write_check.h"

#include "files/file_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace talvo {
namespace {

class FolderWriteCheck : public ::testing::Test {
protected:
    std::string Path(const QString &relative) const
    {
        return QFile::encodeName(root_.filePath(relative)).toStdString();
    }
    // The check's scratch file is named __tmp__.tmp inside the folder it tests; finding it
    // afterwards means the check left it behind.
    bool ScratchLeftIn(const QString &relative) const
    {
        return QFileInfo::exists(root_.filePath(relative + QStringLiteral("/__tmp__.tmp")));
    }

    static QByteArray Contents(const QString &path)
    {
        QFile file(path);
        // An unreadable file yields a distinct marker, so it cannot pass as matching or as empty
        // contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir root_;
};

TEST_F(FolderWriteCheck, AcceptsAnExistingFolderAndRemovesTheScratchFile)
{
    ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("dest")));
    EXPECT_TRUE(FolderAcceptsFiles(Path(QStringLiteral("dest"))));
    EXPECT_FALSE(ScratchLeftIn(QStringLiteral("dest")));
    // The folder must be left wholly empty: creating and removing the scratch file leaves no other
    // trace either.
    EXPECT_TRUE(QDir(root_.filePath(QStringLiteral("dest"))).isEmpty());
}

TEST_F(FolderWriteCheck, CreatesTheFolderWithItsMissingParents)
{
    // The trailing separator is accepted, and all three missing levels are created before the
    // write test.
    EXPECT_TRUE(FolderAcceptsFiles(Path(QStringLiteral("a/b/c/"))));
    EXPECT_TRUE(LongDirectoryExists(Path(QStringLiteral("a/b/c"))));
    EXPECT_FALSE(ScratchLeftIn(QStringLiteral("a/b/c")));
}

TEST_F(FolderWriteCheck, RefusesWhatCannotHoldFiles)
{
    QFile plain(root_.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    EXPECT_FALSE(FolderAcceptsFiles(Path(QStringLiteral("plain")))) << "a file, not a folder";
    EXPECT_FALSE(FolderAcceptsFiles(Path(QStringLiteral("plain/below")))) << "a parent that is a file";
    EXPECT_FALSE(FolderAcceptsFiles("")) << "no folder";
    // The system's process folder refuses new files even to the administrator.
    EXPECT_FALSE(FolderAcceptsFiles("/proc/self")) << "a folder that takes no file";
}

// Whatever already bears the scratch file's name is the user's: the check
// writes beside it under another name and leaves it exactly as it was.
TEST_F(FolderWriteCheck, LeavesAnythingNamedLikeTheScratchFileUntouched)
{
    // This file outside the case folders is copied or linked into each case. Its bytes show
    // whether anything was written through a link.
    const QString outside = root_.filePath(QStringLiteral("outside.txt"));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    ASSERT_EQ(target.write("kept"), 4);
    target.close();

    struct TCase {
        const char *what;
        std::function<bool(const QString &)> make;
    };
    // Each case puts a different kind of entry at the scratch name: a copy, a link to a real file,
    // a dangling link, or a folder.
    const TCase cases[] = {
        {"a file with the user's data",
         [&](const QString &name) { return QFile::copy(outside, name); }},
        {"a link to a file elsewhere", [&](const QString &name) { return QFile::link(outside, name); }},
        {"a link to nothing",
         [&](const QString &name) { return QFile::link(root_.filePath(QStringLiteral("absent")), name); }},
        {"a folder", [](const QString &name) { return QDir().mkdir(name); }},
    };
    int number = 0;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        // Each case gets its own folder, case1 to case4, so what one case leaves cannot affect the
        // next.
        const QString folder = QStringLiteral("case%1").arg(++number);
        ASSERT_TRUE(QDir(root_.path()).mkdir(folder));
        const QString taken = root_.filePath(folder + QStringLiteral("/__tmp__.tmp"));
        ASSERT_TRUE(test.make(taken));

        EXPECT_TRUE(FolderAcceptsFiles(Path(folder)));
        // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is checked
        // as well.
        EXPECT_TRUE(QFileInfo(taken).isSymLink() || QFileInfo::exists(taken)) << "still there";
        // The folder must list exactly the one pre-existing name, with system entries included, so
        // no other scratch file was left beside it.
        EXPECT_EQ(QDir(root_.filePath(folder)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("__tmp__.tmp")})
            << "only what was there before";
        // isFile follows a link to its target, so for the copy and for the link to outside.txt
        // this reads the bytes that must still be "kept".
        if (QFileInfo(taken).isFile()) {
            EXPECT_EQ(Contents(taken), QByteArray("kept")) << "the file, or the link's target, keeps its bytes";
        }
    }
    EXPECT_EQ(Contents(outside), QByteArray("kept"));
    // The dangling link pointed here, so this file not existing shows that nothing was written
    // through the link.
    EXPECT_FALSE(QFileInfo::exists(root_.filePath(QStringLiteral("absent")))) << "no file made through a link";
}

} // namespace
} // namespace talvo
