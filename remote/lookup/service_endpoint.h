#pragma once
// Where the service's web interface lives and the key that identifies this
// program to it. Both are settings: the built-in values below serve unless
// the per-user store replaces them.

#include <QString>
#include <QUrl>

namespace talvo {

class RegistryStore;

struct ServiceEndpoint {
    // The root of the service's web host, ending in "/".
    QUrl webRoot;
    // Sent with every request; a secret, never logged.
    QString applicationKey;

    // "https://www." + the service domain + "/", and the built-in key.
    static ServiceEndpoint BuiltIn();
    // The built-in values, each replaced by the store's value when present:
    // "Service/WebRoot", "Secrets/WebApplicationKey". Raises ERegistryValue
    // for a value that is not a string.
    static ServiceEndpoint Load(const RegistryStore &store);

    // The account lookup page "api_check_server.php" at the web root.
    QUrl LookupAddress() const;
};

} // namespace talvo
