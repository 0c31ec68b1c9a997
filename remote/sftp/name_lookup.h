#pragma once
// The name lookup of a connection, beside the socket (socket.h), and the other
// file of the client that calls the system's network functions. The system's
// resolver cannot be interrupted and may take seconds on a slow name server,
// so a name is looked up on a thread of its own while the caller waits for it
// together with the stop request and the time-out: a caller stopped or out of
// time leaves at once, and the lookup ends later on its own, on nothing but
// what it owns. A numeric address needs no lookup and no thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct addrinfo;

namespace talvo {

class TStopSignal;

struct TAddressListDeleter {
    void operator()(addrinfo *list) const;
};
using TAddressList = std::unique_ptr<addrinfo, TAddressListDeleter>;

// The addresses of the host (a name or a numeric address) for a stream to the
// port. Throws ESftpError: InvalidAddress for a name the resolver cannot turn
// into an address, a socket error for any other resolver failure, Cancelled
// when the stop request (may be null) arrives first, TimedOut when the time-out
// passes first.
TAddressList LookUpAddresses(const std::string &host, std::uint16_t port, std::chrono::milliseconds timeout,
                             const TStopSignal *stop);

// For tests only, which make lookups slow with it: called with the host name
// just before the system looks a name up (never for a numeric address), on the
// lookup's thread. Each lookup takes the function set when it starts and keeps
// its copy until it ends (its copy is about the last thing it lets go of), so
// whatever the function refers to must outlive every lookup that took it. An
// empty function takes it away.
using TBeforeNameLookup = std::function<void(const std::string &host)>;
void SetBeforeNameLookupForTests(TBeforeNameLookup hook);

} // namespace talvo
