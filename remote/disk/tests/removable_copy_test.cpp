// The copy of the program and its accounts to a removable drive: the folder,
// the names, the question about copies already there, and copies that never
// leave a damaged file.

#include "disk/removable_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

namespace talvo {
namespace {

namespace fs = std::filesystem;

// "<missing>" makes a file that cannot be opened compare unequal to any expected content instead
// of looking empty.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT in this void helper only returns from Write, so the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class RemovableCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid() && drive_.isValid());
        // sources_ names the accounts and program files; the settings file written below is
        // deliberately not among them.
        sources_.accountsFile = home_.filePath(QStringLiteral("accounts.xml"));
        sources_.programFile = home_.filePath(QStringLiteral("talvo-explorer"));
        Write(sources_.accountsFile, "<config>accounts</config>");
        Write(sources_.programFile, QByteArray(3 << 20, 'p')); // more than one copy chunk
        // The 0755 bits let the first test check that the copy keeps the program executable.
        fs::permissions(sources_.programFile.toStdString(), fs::perms(0755));
        Write(home_.filePath(QStringLiteral("config.cfg")), "<config>settings</config>");
    }

    QString Copied(const char *name) const
    {
        // Copies land in the "talvo Explorer" folder at the drive's root.
        return QDir(drive_.filePath(QStringLiteral("talvo Explorer"))).filePath(QLatin1String(name));
    }

    TMayReplace Answer(bool replace)
    {
        // The callback records each existing copy it is asked about in asked_ and always gives the
        // same answer.
        return [this, replace](const QString &existing) {
            asked_ << existing;
            return replace;
        };
    }

    QTemporaryDir home_;
    QTemporaryDir drive_;
    TRemovableCopySources sources_;
    QStringList asked_;
};

TEST_F(RemovableCopyTest, CopiesTheAccountsAndTheProgramIntoTheProgramsFolder)
{
    // On an empty drive there is nothing to replace, so no question is asked.
    CopyToRemovableDrive(sources_, drive_.path(), Answer(true));
    EXPECT_TRUE(asked_.isEmpty());
    // The accounts file arrives under the name "explorer.cfg", while the program keeps its own
    // name.
    EXPECT_EQ(Read(Copied("explorer.cfg")), "<config>accounts</config>");
    EXPECT_EQ(Read(Copied("talvo-explorer")), Read(sources_.programFile));
    EXPECT_EQ(fs::status(Copied("talvo-explorer").toStdString()).permissions() & fs::perms::all,
              fs::perms(0755));
    // Only those two: the settings document stays at home.
    EXPECT_EQ(QDir(drive_.filePath(QStringLiteral("talvo Explorer"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("explorer.cfg"), QStringLiteral("talvo-explorer")}));
}

TEST_F(RemovableCopyTest, AsksAboutEachCopyAlreadyThere)
{
    ASSERT_TRUE(QDir(drive_.path()).mkpath(QStringLiteral("talvo Explorer")));
    Write(Copied("explorer.cfg"), "old accounts");
    Write(Copied("talvo-explorer"), "old program");

    CopyToRemovableDrive(sources_, drive_.path(), Answer(false));
    // The question comes once per existing copy, accounts first, and a "no" leaves both old copies
    // as they were.
    EXPECT_EQ(asked_, (QStringList{Copied("explorer.cfg"), Copied("talvo-explorer")}));
    EXPECT_EQ(Read(Copied("explorer.cfg")), "old accounts");
    EXPECT_EQ(Read(Copied("talvo-explorer")), "old program");

    asked_.clear();
    // The same drive asked again with "yes" gets both files overwritten with the sources.
    CopyToRemovableDrive(sources_, drive_.path(), Answer(true));
    EXPECT_EQ(asked_.size(), 2);
    EXPECT_EQ(Read(Copied("explorer.cfg")), "<config>accounts</config>");
    EXPECT_EQ(Read(Copied("talvo-explorer")), Read(sources_.programFile));
}

TEST_F(RemovableCopyTest, AMissingSourceLeavesTheOldCopyAndNoScratchFile)
{
    ASSERT_TRUE(QDir(drive_.path()).mkpath(QStringLiteral("talvo Explorer")));
    Write(Copied("explorer.cfg"), "old accounts");
    // Without an accounts source, the old copy must survive; the listing includes hidden entries
    // so any scratch file left behind would show.
    QFile::remove(sources_.accountsFile);

    CopyToRemovableDrive(sources_, drive_.path(), Answer(true));
    EXPECT_EQ(Read(Copied("explorer.cfg")), "old accounts");
    EXPECT_EQ(QDir(drive_.filePath(QStringLiteral("talvo Explorer"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("explorer.cfg"), QStringLiteral("talvo-explorer")}));
}

// The program run from the drive, copied onto itself: a copy that first
// deleted the target would destroy it.
TEST_F(RemovableCopyTest, AFileCopiedOntoItselfStaysWhole)
{
    const QByteArray before = Read(sources_.programFile);
    // A copy whose source and target are the same path reports success and leaves the bytes
    // unchanged.
    EXPECT_TRUE(CopyFileReplacing(sources_.programFile, sources_.programFile));
    EXPECT_EQ(Read(sources_.programFile), before);
}

TEST_F(RemovableCopyTest, AFolderThatCannotBeMadeCopiesNothing)
{
    // A plain file holding the folder's name keeps the folder from being made, so nothing is asked
    // and the file is not touched.
    Write(drive_.filePath(QStringLiteral("talvo Explorer")), "a file in the way");
    CopyToRemovableDrive(sources_, drive_.path(), Answer(true));
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(Read(drive_.filePath(QStringLiteral("talvo Explorer"))), "a file in the way");
}

TEST(RemovableCopyFolder, IsNamedAfterTheProgram)
{
    EXPECT_EQ(RemovableCopyFolder(QStringLiteral("/media/cle")), QStringLiteral("/media/cle/talvo Explorer"));
    // A drive path with a trailing slash gives the same folder, with no doubled slash.
    EXPECT_EQ(RemovableCopyFolder(QStringLiteral("/media/cle/")),
              QStringLiteral("/media/cle/talvo Explorer"));
}

} // namespace
} // namespace talvo
