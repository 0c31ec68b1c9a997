/*
 * Reads and writes named values through a RegistryStore and opens or seals the secret ones with
 * the given key. Crypt and Password are each kept twice: sealed with RipeMD128 under the plain
 * name and with RipeMD256 under the name plus "256". Reading prefers the "256" value when it
 * exists. Serveur passes through the server naming, which is loaded from the same store, in both
 * directions.
 */
#include "registry/registry_values.h"

#include "registry/service_domain.h"
#include "secrets/sealed_text.h"

namespace talvo {
namespace {

const QString kSuffix256 = QStringLiteral("256");

} // namespace

TPourBaseDeRegistre::TPourBaseDeRegistre(RegistryStore store, SettingsKey key)
    : store_(std::move(store)), key_(std::move(key))
{
}

QString TPourBaseDeRegistre::ReadValue(const QString &name) const
{
    // A missing value gives an empty string; ERegistryValue from Read, for a value that is not a
    // string, is not caught here.
    return store_.Read(name).value_or(QString());
}

QString TPourBaseDeRegistre::ReadPathConf() const
{
    QString folder = ReadValue(QStringLiteral("pathconf"));
    // One trailing "/" or "\" is dropped, so "C:\conf\" gives "C:\conf".
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) {
        folder.chop(1);
    }
    return folder;
}

QString TPourBaseDeRegistre::ReadUser() const
{
    return ReadValue(QStringLiteral("user"));
}

QString TPourBaseDeRegistre::ReadServeur() const
{
    const QString stored = ReadValue(QStringLiteral("Serveur"));
    // An empty stored value stays empty without loading the naming.
    return stored.isEmpty() ? QString() : LoadServerNaming(store_).Address(stored);
}

QString TPourBaseDeRegistre::ReadCrypt() const
{
    return ReadSealedPair(QStringLiteral("Crypt"));
}

QString TPourBaseDeRegistre::ReadPassword() const
{
    return ReadSealedPair(QStringLiteral("Password"));
}

// The "256" form is chosen by its existence, an empty value included.
QString TPourBaseDeRegistre::ReadSealedPair(const QString &name) const
{
    if (store_.Contains(name + kSuffix256)) {
        return OpenStoredText(ReadValue(name + kSuffix256), key_, TKeyHash::RipeMD256);
    }
    return OpenStoredText(ReadValue(name), key_, TKeyHash::RipeMD128);
}

bool TPourBaseDeRegistre::WriteUser(const QString &value) const
{
    return store_.Write(QStringLiteral("user"), value);
}

bool TPourBaseDeRegistre::WriteServeur(const QString &value) const
{
    return store_.Write(QStringLiteral("Serveur"), LoadServerNaming(store_).Stored(value));
}

bool TPourBaseDeRegistre::WriteLangue(const QString &value) const
{
    return store_.Write(QStringLiteral("Langue"), value);
}

bool TPourBaseDeRegistre::WriteCrypt(const QString &value) const
{
    return WriteSealedPair(QStringLiteral("Crypt"), value);
}

bool TPourBaseDeRegistre::WritePassword(const QString &value) const
{
    return WriteSealedPair(QStringLiteral("Password"), value);
}

bool TPourBaseDeRegistre::WriteSealedPair(const QString &name, const QString &value) const
{
    // Both forms are sealed before either is written: a refusal stores nothing.
    const QString sealed128 = SealStoredText(value, key_, TKeyHash::RipeMD128);
    const QString sealed256 = SealStoredText(value, key_, TKeyHash::RipeMD256);
    // The "256" value is written only after the plain one succeeds; && returns false at the first
    // write that fails.
    return store_.Write(name, sealed128) && store_.Write(name + kSuffix256, sealed256);
}

} // namespace talvo
