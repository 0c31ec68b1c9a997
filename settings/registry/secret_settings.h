#pragma once
// Built-in secrets are settings, not logic: each has a default here and can
// be replaced in the per-user store (group "Secrets") without a rebuild, for
// instance to use the key of an existing installation of the backup program.

#include "secrets/settings_key.h"

#include <QString>

namespace talvo {

class RegistryStore;

struct SecretSettings {
    std::string settingsKeyConstant;
    std::string settingsKeyPassPhrase;
    QString defaultSocksPassword;
    // The encryption PIN the first-run wizard offers before the user picks one.
    QString defaultFirstRunPin;

    static SecretSettings BuiltIn();
    // The built-in values, each replaced by the store's value when it is a string:
    // "Secrets/SettingsKeyConstant", "Secrets/SettingsKeyPassPhrase",
    // "Secrets/DefaultSocksPassword", "Secrets/DefaultFirstRunPin".
    static SecretSettings Load(const RegistryStore &store);

    SettingsKey Key() const { return SettingsKey(settingsKeyConstant, settingsKeyPassPhrase); }
};

} // namespace talvo
