#pragma once
// What the document bindings need beside the document itself: the settings
// key and default proxy password (settings, see SecretSettings), the text
// conventions of dates and numbers, the per-user store for the fall-backs of
// the login, server and passwords, and the naming of servers.

#include "dates/text_locale.h"
#include "registry/registry_values.h"
#include "registry/secret_settings.h"
#include "registry/service_domain.h"

#include <memory>

namespace talvo {

struct SettingsContext {
    SettingsKey key;
    QString defaultSocksPassword;
    TextLocale locale;
    // No fall-back values when empty.
    std::shared_ptr<const TPourBaseDeRegistre> registry;
    // How the documents store the server and read it back.
    ServerNaming serverNaming = {};

    // A value of the per-user store, read when a document's own cannot be;
    // empty when there is no store or its read fails too.
    QString RegistryFallback(QString (TPourBaseDeRegistre::*read)() const) const;

    // The built-in secrets and service domain replaced by those of the store,
    // the system's text conventions and the store's fall-backs.
    static std::shared_ptr<const SettingsContext> FromStore(const RegistryStore &store);
};

} // namespace talvo
