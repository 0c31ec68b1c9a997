#include "sftp/name_lookup.h"

#include "sftp/sftp_error.h"
#include "sftp/socket.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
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
    // errno is the calling thread's: it is taken here, on the lookup's thread.
    const int error = code == EAI_SYSTEM ? errno : 0;
    return {code, error, TAddressList(found)};
}

TOutcome LookUpName(const std::string &host, const std::string &service, const TBeforeNameLookup &before)
{
    if (before)
        before(host);
    return LookUpNow(host, service, 0);
}

// What a lookup's thread shares with its caller. Whichever lets go of it last
// frees it, so a caller that left leaves the thread only what the thread owns.
class TPendingLookup {
public:
    TPendingLookup(std::string host, std::string service, TBeforeNameLookup before)
        : before_(std::move(before)), host_(std::move(host)), service_(std::move(service)),
          done_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (done_ < 0)
            throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    ~TPendingLookup() { ::close(done_); }
    TPendingLookup(const TPendingLookup &) = delete;
    TPendingLookup &operator=(const TPendingLookup &) = delete;

    // On the lookup's thread.
    void Run()
    {
        TOutcome outcome = LookUpName(host_, service_, before_);
        {
            const std::lock_guard lock(mutex_);
            outcome_ = std::move(outcome);
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(done_, &one, sizeof one);
    }
    // Becomes readable once Run has its outcome.
    int Done() const { return done_; }
    TOutcome Take()
    {
        const std::lock_guard lock(mutex_);
        return std::move(outcome_);
    }

private:
    // First, so that it goes last: a test waits for its copy to go (name_lookup.h).
    const TBeforeNameLookup before_;
    const std::string host_;
    const std::string service_;
    const int done_;
    std::mutex mutex_;
    TOutcome outcome_;
};

TOutcome LookUpNameInterruptibly(const std::string &host, const std::string &service,
                                 std::chrono::milliseconds timeout, const TStopSignal *stop)
{
    TBeforeNameLookup before = CurrentHook();
    std::shared_ptr<TPendingLookup> pending;
    try {
        pending = std::make_shared<TPendingLookup>(host, service, before);
        std::thread([pending] { pending->Run(); }).detach();
    } catch (const std::system_error &) {
        // No thread or descriptor to spare: the lookup holds the caller, as it always did.
        return LookUpName(host, service, before);
    }
    WaitForDescriptor(pending->Done(), kReadable, timeout, stop);
    return pending->Take();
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

TAddressList LookUpAddresses(const std::string &host, std::uint16_t port, std::chrono::milliseconds timeout,
                             const TStopSignal *stop)
{
    const std::string service = std::to_string(port);
    TOutcome outcome = LookUpNow(host, service, AI_NUMERICHOST);
    if (outcome.code == EAI_NONAME) // not a numeric address: a name for the resolver
        outcome = LookUpNameInterruptibly(host, service, timeout, stop);
    return AddressesOf(std::move(outcome), host);
}

void SetBeforeNameLookupForTests(TBeforeNameLookup hook)
{
    THookSlot &slot = HookSlot();
    const std::lock_guard lock(slot.mutex);
    slot.hook = std::move(hook);
}

} // namespace talvo
