// "LastRestore.log" is replaced whole, in UTF-8.

#include "restore/restore_log_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// The first save is the longer one, so a log file that was not truncated when replaced would keep
// bytes past "b\n"; each line gets its own newline, and the accented text is compared as UTF-8
// bytes.
TEST(RestoreLogFileTest, ReplacesTheLastLogWithTheLinesInUtf8)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(kRestoreLogName));
    ASSERT_TRUE(SaveRestoreLog(folder.path(), {QStringLiteral("a longer first log"), QStringLiteral("x")}));
    ASSERT_TRUE(SaveRestoreLog(folder.path(), {QStringLiteral("Récupération de (a)"), QStringLiteral("b")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("Récupération de (a)\nb\n").toUtf8());
    // Hidden files are counted too, so the replacement must leave no second file of any kind
    // beside the log.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(RestoreLogFileTest, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo)
{
    QTemporaryDir folder;
    // The folder does not exist, so the save returns false.
    EXPECT_FALSE(SaveRestoreLog(folder.filePath(QStringLiteral("missing")), {QStringLiteral("a")}));
}

} // namespace
} // namespace talvo
