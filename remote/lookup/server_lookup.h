#pragma once
// The server lookup: asks the service's web interface which server holds the
// working settings' account and keeps the answer (see StoreLookedUpServer).
//
// Start returns at once; the completion runs later on the same thread, once
// the lookup has ended: the service unreachable (probed first), a reply read,
// or no reply within the time-out. The caller shows the outcome's error text,
// saves the documents when it wants them saved and tries to connect again.
// One lookup at a time: a new Start, or destroying the object, abandons the
// running one without its completion.

#include "lookup/lookup_outcome.h"
#include "lookup/service_endpoint.h"
#include "lookup/web_client.h"

#include "accounts/accounts_document.h"
#include "config/config_document.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace talvo {

// "&login=" + login + "&key=" + key + "&source=logiciel", values percent-encoded.
QByteArray LookupFormBody(const QString &login, const QString &applicationKey);

class ServerLookup {
public:
    using Done = std::function<void(const LookupOutcome &)>;

    explicit ServerLookup(ServiceEndpoint endpoint, WebClientOptions options, IXMLConfigType config,
                          IXMLConfMultType accounts);

    void Start(Done done);
    // Asks about `login` instead of the working settings' login and stores
    // nothing: the caller puts the server it finds where it belongs (an
    // account being added must not rewrite the active one).
    void StartFor(const QString &login, Done done);

private:
    void Probe();
    void Post();
    // The outcome of the post's reply; a server it names is stored.
    LookupOutcome Apply(const WebReply &reply);
    void Finish(const LookupOutcome &outcome);

    ServiceEndpoint endpoint_;
    WebClient web_;
    IXMLConfigType config_;
    IXMLConfMultType accounts_;
    Done done_;
    // The login asked about when it is not the working settings'.
    std::optional<QString> askedLogin_;
};

} // namespace talvo
