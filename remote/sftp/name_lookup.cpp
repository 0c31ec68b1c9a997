#include "sftp/name_lookup.h"

#include "sftp/sftp_error.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <utility>

namespace talvo {

void TAddressListDeleter::operator()(addrinfo *list) const
{
    ::freeaddrinfo(list);
}

namespace {

struct THookSlot {
    std::mutex mutex;
    TBeforeNameLookup hook;
};

THookSlot &HookSlot()
{
    static THookSlot slot;
    return slot;
}

TBeforeNameLookup CurrentHook()
{
    THookSlot &slot = HookSlot();
    const std::lock_guard lock(slot.mutex);
    return slot.hook;
}

// What the resolver answered: its code, the errno of a system failure, the addresses.
struct TOutcome {
    int code = 0;
    int error = 0;
    TAddressList found;
};

TOutcome LookUpNow(const std::string &host, const std::string &service, int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo *found = nullptr;
    const int code = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    const int error = code == EAI_SYSTEM ? errno : 0;
    return {code, error, TAddressList(found)};
}

TOutcome LookUpName(const std::string &host, const std::string &service, const TBeforeNameLookup &before)
{
    if (before)
        before(host);
    return LookUpNow(host, service, 0);
}

// A name the resolver cannot turn into an address is the invalid address that the
// session tool recognises; any other resolver failure is a plain socket error.
TSftpFailure ResolverFailure(int rc)
{
    switch (rc) {
    case EAI_NONAME:
    case EAI_AGAIN:
    case EAI_FAIL:
    case EAI_NODATA:
    case EAI_FAMILY:
    case EAI_SERVICE:
        return TSftpFailure::InvalidAddress;
    default:
        return TSftpFailure::SocketError;
    }
}

TAddressList AddressesOf(TOutcome outcome, const std::string &host)
{
    if (outcome.code == EAI_SYSTEM)
        throw ESftpError(TErrorOrigin::Socket, outcome.error,
                         "resolving " + host + ": " + std::strerror(outcome.error));
    if (outcome.code != 0)
        throw ESftpError(ResolverFailure(outcome.code),
                         "resolving " + host + ": " + ::gai_strerror(outcome.code));
    return std::move(outcome.found);
}

} // namespace

TAddressList LookUpAddresses(const std::string &host, std::uint16_t port)
{
    const std::string service = std::to_string(port);
    TOutcome outcome = LookUpNow(host, service, AI_NUMERICHOST);
    if (outcome.code == EAI_NONAME) // not a numeric address: a name for the resolver
        outcome = LookUpName(host, service, CurrentHook());
    return AddressesOf(std::move(outcome), host);
}

void SetBeforeNameLookupForTests(TBeforeNameLookup hook)
{
    THookSlot &slot = HookSlot();
    const std::lock_guard lock(slot.mutex);
    slot.hook = std::move(hook);
}

} // namespace talvo
