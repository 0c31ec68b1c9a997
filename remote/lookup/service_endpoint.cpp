/*
 * Builds the service's web root and application key from built-in values or the per-user store,
 * and derives the lookup page from that root.
 */
#include "lookup/service_endpoint.h"

#include "edition/edition_names.h"
#include "registry/registry_store.h"

namespace talvo {

ServiceEndpoint ServiceEndpoint::BuiltIn()
{
    return {QUrl(QStringLiteral("https://www.%1/").arg(QLatin1String(kServiceDomain))),
            QStringLiteral("TALVOEXP")};
}

ServiceEndpoint ServiceEndpoint::Load(const RegistryStore &store)
{
    ServiceEndpoint endpoint = BuiltIn();
    if (const auto webRoot = store.ReadSetting(QStringLiteral("Service/WebRoot"))) {
        endpoint.webRoot = QUrl(*webRoot);
    }
    if (const auto key = store.ReadSetting(QStringLiteral("Secrets/WebApplicationKey"))) {
        endpoint.applicationKey = *key;
    }
    return endpoint;
}

QUrl ServiceEndpoint::LookupAddress() const
{
    return webRoot.resolved(QUrl(QStringLiteral("api_check_server.php")));
}

} // namespace talvo
