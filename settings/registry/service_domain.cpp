/*
 * Builds the server naming from the store's "Service/Domain" setting when ReadSetting yields a
 * value, and the built-in naming otherwise.
 */
#include "registry/service_domain.h"

#include "registry/registry_store.h"

namespace talvo {

ServerNaming LoadServerNaming(const RegistryStore &store)
{
    if (const auto domain = store.ReadSetting(QStringLiteral("Service/Domain")))
        return ServerNaming(*domain);
    return ServerNaming();
}

} // namespace talvo
