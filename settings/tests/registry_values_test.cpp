/*
 * Tests TPourBaseDeRegistre, the layer that reads and writes the program's named values
 * (configuration path, user, server, sealed PIN and password) on a RegistryStore file, and the
 * SecretSettings that supply its key. Each test uses a fresh store file in a temporary folder,
 * seeds raw values through the store where another writer is simulated, and checks what the layer
 * reads or writes: the trailing separator of the path, the server name's domain handling, the 256
 * and plain forms of sealed values, refused seals and the file's permissions.
 */
#include "registry/registry_values.h"
#include "registry/secret_settings.h"
#include "secrets/sealed_text.h"

#include "tests/test_support.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace talvo {
namespace {

class RegistryValues : public ::testing::Test {
protected:
    QString IniPath() const { return folder_.filePath(QStringLiteral("talvo Backup/registry.ini")); }
    TPourBaseDeRegistre Registry() const
    {
        // Each call makes a new layer on the same file, using the built-in key.
        return {RegistryStore(IniPath()), SecretSettings::BuiltIn().Key()};
    }
    // Values as another writer (or the user) left them.
    void Store(const QString &name, const QString &value) const
    {
        // Writes straight through the store, bypassing the layer's own conversions such as the
        // shortening of the server name.
        ASSERT_TRUE(RegistryStore(IniPath()).Write(name, value));
    }

    QTemporaryDir folder_;
};

TEST_F(RegistryValues, MissingKeyReadsEmpty)
{
    const TPourBaseDeRegistre registry = Registry();
    // With no file every reader returns an empty string rather than failing.
    EXPECT_EQ(registry.ReadPathConf(), QString());
    EXPECT_EQ(registry.ReadUser(), QString());
    EXPECT_EQ(registry.ReadServeur(), QString());
    EXPECT_EQ(registry.ReadCrypt(), QString());
    EXPECT_EQ(registry.ReadPassword(), QString());
    EXPECT_FALSE(QFileInfo::exists(IniPath())) << "readers never create the key";
}

TEST_F(RegistryValues, PathConfLosesOneTrailingSeparator)
{
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {
        {"/home/u/talvo", "/home/u/talvo"},    {"/home/u/talvo/", "/home/u/talvo"},
        {"/home/u/talvo//", "/home/u/talvo/"}, {"C:\\talvo\\", "C:\\talvo"},
        {"C:\\talvo\\\\", "C:\\talvo\\"},
    };
    // Only one trailing separator of either kind is removed, e.g. a path ending in two slashes
    // keeps one.
    for (const auto &c : cases) {
        Store(QStringLiteral("pathconf"), QString::fromLatin1(c.stored));
        EXPECT_EQ(Registry().ReadPathConf(), QString::fromLatin1(c.expected)) << c.stored;
    }
}

TEST_F(RegistryValues, ServerIsStoredByItsFirstLabelAndReadWithTheDomain)
{
    const TPourBaseDeRegistre registry = Registry();
    ASSERT_TRUE(registry.WriteServeur(QStringLiteral("sftp7.talvo.example")));
    // QSettings reads the raw file to show that only the first label was stored.
    EXPECT_EQ(QSettings(IniPath(), QSettings::IniFormat).value(QStringLiteral("Serveur")).toString(),
              QStringLiteral("sftp7"));
    EXPECT_EQ(registry.ReadServeur(), QStringLiteral("sftp7.talvo.example"));
    Store(QStringLiteral("Serveur"), QStringLiteral("a.b.c"));
    // A stored name with dots still contributes only its first label before the domain.
    EXPECT_EQ(registry.ReadServeur(), QStringLiteral("a.talvo.example"));
    Store(QStringLiteral("Serveur"), QString());
    // An empty stored name reads empty, without the domain appended.
    EXPECT_EQ(registry.ReadServeur(), QString());
}

TEST_F(RegistryValues, TheServiceDomainSettingNamesTheServer)
{
    // An empty domain keeps the whole name in storage and on reading; a set domain stores the
    // first label and reads it back with that domain, whatever suffix was written.
    const struct {
        const char *domain; // nullptr: no "Service/Domain" value
        const char *written;
        const char *stored;
        const char *read;
    } cases[] = {
        {nullptr, "sftp7.talvo.example", "sftp7", "sftp7.talvo.example"},
        {"", "127.0.0.1", "127.0.0.1", "127.0.0.1"},
        {"", "sftp7.talvo.example", "sftp7.talvo.example", "sftp7.talvo.example"},
        {"autre.net", "sftp7.talvo.example", "sftp7", "sftp7.autre.net"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.domain ? c.domain : "no domain value");
        // Removing and then setting the domain in every case keeps the cases independent of each
        // other.
        QSettings(IniPath(), QSettings::IniFormat).remove(QStringLiteral("Service/Domain"));
        if (c.domain)
            Store(QStringLiteral("Service/Domain"), QString::fromLatin1(c.domain));
        const TPourBaseDeRegistre registry = Registry();
        ASSERT_TRUE(registry.WriteServeur(QString::fromLatin1(c.written)));
        EXPECT_EQ(QSettings(IniPath(), QSettings::IniFormat).value(QStringLiteral("Serveur")).toString(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(registry.ReadServeur(), QString::fromLatin1(c.read));
    }
}

TEST_F(RegistryValues, SealedPairsRoundTripAndThe256FormWinsByExistence)
{
    const TPourBaseDeRegistre registry = Registry();
    // Each value is sealed on writing and opened again with the same key on reading.
    ASSERT_TRUE(registry.WriteCrypt(QStringLiteral("PIN-é")));
    ASSERT_TRUE(registry.WritePassword(QStringLiteral("motdepasse")));
    EXPECT_EQ(registry.ReadCrypt(), QStringLiteral("PIN-é"));
    EXPECT_EQ(registry.ReadPassword(), QStringLiteral("motdepasse"));

    // "Crypt256" present but empty: the 128 form is not consulted.
    Store(QStringLiteral("Crypt256"), QString());
    EXPECT_EQ(registry.ReadCrypt(), QString());

    // Without any "256" form the plain one opens under RIPEMD-128.
    QSettings(IniPath(), QSettings::IniFormat).remove(QStringLiteral("Crypt256"));
    EXPECT_EQ(registry.ReadCrypt(), QStringLiteral("PIN-é"));

    Store(QStringLiteral("Password256"), QStringLiteral("not hexadecimal"));
    // A 256 form that is not hexadecimal makes the read throw instead of reading empty.
    EXPECT_ANY_THROW(registry.ReadPassword());
}

TEST_F(RegistryValues, TheStoreIsPrivate)
{
    ASSERT_TRUE(Registry().WritePassword(QStringLiteral("secret")));
    ASSERT_TRUE(Registry().WriteUser(QStringLiteral("moi")));
    struct stat file {};
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(IniPath()).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(IniPath()).absolutePath()).constData(), &folder), 0);
    // Only the permission bits are compared: owner read-write for the file, owner
    // read-write-search for the folder.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(RegistryValues, WritesWithoutAUsableKeyStoreNothing)
{
    const TPourBaseDeRegistre registry(RegistryStore(IniPath()), SettingsKey("00", "x"));
    // With this key sealing is refused, so the write throws and no Crypt value is left behind.
    EXPECT_THROW(registry.WriteCrypt(QStringLiteral("1234")), ESealRefused);
    EXPECT_FALSE(RegistryStore(IniPath()).Contains(QStringLiteral("Crypt")));
    // The message holds the exception: an empty value is written without sealing.
    EXPECT_TRUE(registry.WriteCrypt(QString())) << "an empty value needs no key";
}

TEST(SecretSettings, TheStoreReplacesBuiltInSecrets)
{
    QTemporaryDir folder;
    const RegistryStore store(folder.filePath(QStringLiteral("registry.ini")));
    const SecretSettings builtIn = SecretSettings::BuiltIn();
    // With no store file the loaded settings equal the built-in ones.
    EXPECT_EQ(SecretSettings::Load(store).settingsKeyConstant, builtIn.settingsKeyConstant);
    EXPECT_TRUE(builtIn.Key().Open(TKeyHash::RipeMD128).has_value());
    EXPECT_TRUE(builtIn.Key().Open(TKeyHash::RipeMD256).has_value());
    // Both hash forms open under the built-in settings, and they give different keys.
    EXPECT_NE(*builtIn.Key().Open(TKeyHash::RipeMD128), *builtIn.Key().Open(TKeyHash::RipeMD256));

    // Stored Secrets values replace built-in ones field by field; a field not yet stored keeps its
    // built-in value, as the first-run PIN shows before it is written.
    ASSERT_TRUE(store.Write(QStringLiteral("Secrets/SettingsKeyPassPhrase"), QStringLiteral("autre1")));
    ASSERT_TRUE(store.Write(QStringLiteral("Secrets/DefaultSocksPassword"), QStringLiteral("proxy!")));
    EXPECT_EQ(SecretSettings::Load(store).defaultFirstRunPin, QStringLiteral("61394"));
    ASSERT_TRUE(store.Write(QStringLiteral("Secrets/DefaultFirstRunPin"), QStringLiteral("2468")));
    const SecretSettings loaded = SecretSettings::Load(store);
    EXPECT_EQ(loaded.settingsKeyPassPhrase, "autre1");
    EXPECT_EQ(loaded.defaultSocksPassword, QStringLiteral("proxy!"));
    EXPECT_EQ(loaded.defaultFirstRunPin, QStringLiteral("2468"));
    // A new pass phrase changes the key it opens.
    EXPECT_NE(*loaded.Key().Open(TKeyHash::RipeMD256), *builtIn.Key().Open(TKeyHash::RipeMD256));

    ASSERT_TRUE(store.Write(QStringLiteral("Secrets/SettingsKeyConstant"), QStringLiteral("ZZ")));
    // A constant the key cannot use makes Open return nothing instead of throwing.
    EXPECT_FALSE(SecretSettings::Load(store).Key().Open(TKeyHash::RipeMD256).has_value());
}

} // namespace
} // namespace talvo
