/*
 * Builds the shared settings context from the per-user store. RegistryFallback calls one reader of
 * the store and turns a missing store or a raised exception into empty text.
 */
#include "bindings/settings_context.h"

namespace talvo {

std::shared_ptr<const SettingsContext> SettingsContext::FromStore(const RegistryStore &store)
{
    // The same key from the loaded secrets goes into the context and into the store's reader.
    const SecretSettings secrets = SecretSettings::Load(store);
    return std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale::System(),
                        std::make_shared<const TPourBaseDeRegistre>(store, secrets.Key()),
                        LoadServerNaming(store)});
}

QString SettingsContext::RegistryFallback(QString (TPourBaseDeRegistre::*read)() const) const
{
    if (!registry) {
        return {};
    }
    try {
        return ((*registry).*read)();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace talvo
