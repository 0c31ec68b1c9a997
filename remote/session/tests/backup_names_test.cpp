// The name and path helpers, as tables.

#include "session/backup_names.h"
#include "session/sftp_tool.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// One row: a stored name and the name it should have once cleaned.
struct TNameCase {
    const char *name;
    const char *clean;
};

TEST(CleanBackupNameTest, DropsTheDatedPrefixAndTheStorageSuffix)
{
    const TNameCase cases[] = {
        {"DATET40E5A1C2B3D4E5F6-rapport.doc.bkp", "rapport.doc"},
        {"datet40E5A1C2B3D4E5F6-rapport.doc.bkp", "rapport.doc"}, // the prefix in any letter case
        {"photo.ZIP", "photo"},
        {"notes.txt", "notes.txt"},
        {"a.bkp", "a"},
        {".zip", ".zip"},                                         // four characters: left alone
        {"DATETnohyphen.fic", "DATETnohyphen"},                   // no hyphen: only the suffix goes
        {"DATET40E5A1C2B3D4E5F6-a-b.zip", "a-b"},                 // after the first hyphen only
        {"DATET40E5A1C2B3D4E5F6-archive.zip.bkp", "archive.zip"}, // one suffix only
        {"", ""},
        {"DATET", "DATET"},
    };
    // Each failure message names its row's input.
    for (const TNameCase &c : cases)
        EXPECT_EQ(CleanBackupName(QString::fromUtf8(c.name)), QString::fromUtf8(c.clean)) << c.name;
}

// A 1-based position lets 0 mean absent; ForceDirectories relies on this, taking left(k - 1) as
// the parent.
TEST(LastCharPosTest, IsOneBasedAndZeroWhenAbsent)
{
    EXPECT_EQ(LastCharPos(QStringLiteral("/a/b"), u'/'), 3);
    EXPECT_EQ(LastCharPos(QStringLiteral("/"), u'/'), 1);
    EXPECT_EQ(LastCharPos(QStringLiteral("abc"), u'/'), 0);
    EXPECT_EQ(LastCharPos(QString(), u'/'), 0);
}

TEST(GetCurrentDirSlashTest, EndsWithOneSlash)
{
    // The tool is never connected; each case sets CurrentDir directly.
    TSFTPTool tool(nullptr, {}, {});
    const std::pair<const char *, const char *> cases[] = {
        {"", "/"}, {"/votrecompte", "/votrecompte/"}, {"/", "/"}, {"/a/", "/a/"}, {".", "./"}};
    for (const auto &[current, expected] : cases) {
        tool.CurrentDir = QString::fromLatin1(current);
        EXPECT_EQ(tool.GetCurrentDirSlash(), QString::fromLatin1(expected)) << current;
    }
}

} // namespace
} // namespace talvo
