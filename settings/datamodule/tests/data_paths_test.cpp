/*
 * Checks where the data module puts its files. The settings folder comes from the store's
 * "pathconf" value, or else sits under "talvo Backup" in the data folder, and it is created on the
 * way. The folder beside the program is used when neither can be used. Journal names are built
 * from the date, and the default language code comes from a system language id.
 */
#include "datamodule/data_paths.h"

#include "qstring_printer.h"
#include "tests/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(DataPaths, SettingsFolderFromPathconfElseTheDataFolder)
{
    QTemporaryDir root;
    const QString registryIni = root.filePath(QStringLiteral("registry.ini"));
    const RegistryStore store(registryIni);
    const TPourBaseDeRegistre registry(store, SecretSettings::BuiltIn().Key());
    const SettingsFolders folders{&registry, root.filePath(QStringLiteral("data")),
                                  root.filePath(QStringLiteral("beside/"))};

    EXPECT_EQ(SettingsFilePath(folders), root.filePath(QStringLiteral("data/talvo Backup/config.cfg")));
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("data/talvo Backup"))).exists());

    // The value is a folder with a trailing slash; "config.cfg" goes straight into it, with no
    // "talvo Backup" level added.
    ASSERT_TRUE(store.Write(QStringLiteral("pathconf"), root.filePath(QStringLiteral("elsewhere/deep/"))));
    EXPECT_EQ(SettingsFilePath(folders), root.filePath(QStringLiteral("elsewhere/deep/config.cfg")));
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("elsewhere/deep"))).exists());

    // A value that is not a string makes the store unreadable.
    test::WriteFile(registryIni, "[General]\npathconf=@ByteArray(/elsewhere)\n");
    // With the store unreadable, the data folder is not used either: the result is the folder
    // beside the program, with its trailing slash dropped.
    EXPECT_EQ(SettingsFolder(folders), root.filePath(QStringLiteral("beside")));

    const SettingsFolders withoutAnything{nullptr, QString(), root.filePath(QStringLiteral("beside/"))};
    EXPECT_EQ(SettingsFolder(withoutAnything), root.filePath(QStringLiteral("beside")));
}

TEST(DataPaths, JournalFileOfTheMonthAndIsoWeek)
{
    QTemporaryDir root;
    const SettingsFolders folders{nullptr, root.path(), QString()};
    struct Row {
        QDate date;
        const char *name;
    };
    // The name is the year, the unpadded month and the ISO week: 1 January 2027 keeps month 1 but
    // still lies in week 53, and week 1 begins on 4 January.
    const Row rows[] = {
        {{2026, 12, 11}, "2026-12-50.xml"},
        {{2026, 12, 31}, "2026-12-53.xml"},
        {{2027, 1, 1}, "2027-1-53.xml"},
        {{2027, 1, 4}, "2027-1-1.xml"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(JournalFilePath(folders, row.date),
                  root.filePath(QStringLiteral("talvo Backup/journal/")) + QLatin1String(row.name));
    }
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("talvo Backup/journal"))).exists());
}

TEST(DataPaths, DefaultLanguageCode)
{
    for (const std::uint16_t english : {0x0409, 0x0809, 0x0C09, 0x1009, 0x1809}) {
        EXPECT_EQ(DefaultLanguageCode(english), QStringLiteral("ENG")) << english;
    }
    // 0x1409 ends in the same byte as the English ids yet expects "FRA", so the expected match is
    // on the whole id.
    for (const std::uint16_t other : {0x1409, 0x040C, 0x0407, 0x0000}) {
        EXPECT_EQ(DefaultLanguageCode(other), QStringLiteral("FRA")) << other;
    }
}

} // namespace
} // namespace talvo
