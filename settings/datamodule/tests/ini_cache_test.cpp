/*
 * Checks the ini cache and the choice of the folder beside the program. A missing cache file reads
 * as empty for every key, and reading does not create it. Values written through one IniCache are
 * read by a new one on the same folder.
 */
#include "datamodule/ini_cache.h"

#include "datamodule/datamodule_environment.h"
#include "qstring_printer.h"
#include "tests/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(IniCache, MissingFileReadsEmpty)
{
    QTemporaryDir folder;
    const IniCache cache(folder.path());
    for (const char *key : {"datefin", "espace", "gaugeespace", "fichiers", "gaugefichiers"}) {
        EXPECT_TRUE(cache.ReadIniCache(QString::fromLatin1(key)).isEmpty()) << key;
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("data.tvd"))));
}

TEST(IniCache, WrittenValuesReadBackFromANewCache)
{
    QTemporaryDir folder;
    // Each temporary cache is destroyed before the next statement, so the second write must keep
    // the first value in the file.
    IniCache(folder.path()).WriteIniCache(QStringLiteral("espace"), QStringLiteral("1,50 Go"));
    IniCache(folder.path()).WriteIniCache(QStringLiteral("datefin"), QStringLiteral("01/06/2027"));
    const IniCache cache(folder.path());
    EXPECT_EQ(cache.ReadIniCache(QStringLiteral("espace")), QStringLiteral("1,50 Go"));
    EXPECT_EQ(cache.ReadIniCache(QStringLiteral("datefin")), QStringLiteral("01/06/2027"));
    EXPECT_TRUE(cache.ReadIniCache(QStringLiteral("fichiers")).isEmpty());
}

TEST(BesideProgramFolder, ProgramFolderOnlyWithAWritableAccountsFile)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("usb"));
    const QString config = root.filePath(QStringLiteral("config"));
    QDir(root.path()).mkdir(QStringLiteral("usb"));
    // Without explorer.cfg in the program folder, the answer is "talvo Explorer/" under the config
    // folder. Once the file is there, the answer is the program folder with a trailing slash.
    EXPECT_EQ(BesideProgramFolder(program, config), config + QStringLiteral("/talvo Explorer/"));
    test::WriteFile(program + QStringLiteral("/explorer.cfg"), "<config/>");
    EXPECT_EQ(BesideProgramFolder(program, config), program + u'/');
}

} // namespace
} // namespace talvo
