#pragma once
// The per-user values shared with the backup program: the settings folder
// ("pathconf") and, as fall-backs when a document value cannot be read, the
// login, the server and the two sealed passwords. The running explorer only
// reads them; the first-run wizard writes them.

#include "registry/registry_store.h"
#include "secrets/settings_key.h"

#include <QString>

namespace talvo {

class TPourBaseDeRegistre {
public:
    TPourBaseDeRegistre(RegistryStore store, SettingsKey key);

    // Without one trailing "/" or "\".
    QString ReadPathConf() const;
    QString ReadUser() const;
    // The stored name as the service domain setting reads it; empty when empty.
    QString ReadServeur() const;
    // Sealed pairs: "Crypt256" (or "Password256") when it exists, whatever it
    // holds, else "Crypt" (or "Password") under RIPEMD-128. Raise when a value
    // is not hexadecimal or not a string.
    QString ReadCrypt() const;
    QString ReadPassword() const;

    bool WriteUser(const QString &value) const;
    // Stores the name as the service domain setting stores it.
    bool WriteServeur(const QString &value) const;
    bool WriteLangue(const QString &value) const;
    // Both forms; raise ESealRefused (and write nothing) without a usable key.
    bool WriteCrypt(const QString &value) const;
    bool WritePassword(const QString &value) const;

private:
    QString ReadValue(const QString &name) const;
    QString ReadSealedPair(const QString &name) const;
    bool WriteSealedPair(const QString &name, const QString &value) const;

    RegistryStore store_;
    SettingsKey key_;
};

} // namespace talvo
