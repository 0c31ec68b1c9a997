#pragma once
// `ServerIP`: the server's address resolved once at start, read first by
// every SFTP connection of any thread and cleared for all of them by the
// first connection that fails on it. The name is resolved on a thread of
// its own, so a slow resolver never holds up the user-interface thread; an
// answer that comes after the time-out, or after the address was cleared,
// is dropped.

#include "datamodule/datamodule_environment.h"

#include <QString>

#include <chrono>
#include <future>
#include <memory>

namespace talvo {

// The last address of the resolver's list, as the explorer has always
// picked it; empty when the name does not resolve or the resolver raises.
QString ResolveHostAddress(const QString &hostName, const HostResolver &resolver);

// Copies share one address: each holder keeps it alive as long as it needs.
class ServerAddress {
public:
    ServerAddress();

    // Empty until an address arrives, and again once cleared.
    QString Get() const;
    void Clear();

    // Forgets the current address and resolves the host name in the
    // background. The returned future is ready once the answer has been
    // published or dropped.
    std::shared_future<void> ResolveInBackground(const QString &hostName, HostResolver resolver,
                                                 std::chrono::milliseconds timeout);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace talvo
