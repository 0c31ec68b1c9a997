// The places a worker's jobs use, read from the working settings.

#include "worker/job_places.h"

#include "registry/secret_settings.h"

#include "qstring_printer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(JobPlaces, ComeFromTheWorkingSettingsAsFolders)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const SecretSettings secrets = SecretSettings::BuiltIn();
    IXMLConfigType config = NewConfig(std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr}));
    config->Set_motdepassecryptage(QStringLiteral("pin 1234"));
    config->Set_TempDir(QStringLiteral("/var/tmp/talvo"));
    config->Set_login(QStringLiteral("someone"));

    const QString settingsFolder = scratch.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    const TJobPlaces places = JobPlacesFrom(
        *config, TPlaceSources{scratch.path() + u'/', settingsFolder + QStringLiteral("/config.cfg"),
                               scratch.path(), scratch.filePath(QStringLiteral("beside"))});

    EXPECT_EQ(places.Pin, QStringLiteral("pin 1234"));
    EXPECT_EQ(places.TempDir, scratch.path() + u'/') << "the private temp folder, not the settings' TempDir";
    EXPECT_EQ(places.Login, QStringLiteral("someone"));
    EXPECT_EQ(places.TempFolder, scratch.path() + u'/');
    // Every folder ends with "/", so that a file name can be appended as it is.
    EXPECT_EQ(places.ReferentsFolder, settingsFolder + QStringLiteral("/referents/"));
    EXPECT_TRUE(QDir(places.ReferentsFolder).exists());
    EXPECT_EQ(places.BesideProgramFolder, scratch.filePath(QStringLiteral("beside")) + u'/');
}

// The download target's fall-back folder is the process's private temp folder
// whatever the settings' "TempDir" says: empty, it would be the current folder.
TEST(JobPlaces, TheFallBackFolderIsThePrivateTempFolder)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const SecretSettings secrets = SecretSettings::BuiltIn();
    for (const QString &setting : {QString(), QStringLiteral("/var/tmp/shared")}) {
        IXMLConfigType config = NewConfig(std::make_shared<const SettingsContext>(
            SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr}));
        config->Set_TempDir(setting);
        const TJobPlaces places = JobPlacesFrom(
            *config, TPlaceSources{scratch.path(), scratch.filePath(QStringLiteral("config.cfg")), scratch.path(),
                                   scratch.path()});
        EXPECT_EQ(places.TempDir, scratch.path() + u'/') << setting.toStdString();
    }
}

} // namespace
} // namespace talvo
