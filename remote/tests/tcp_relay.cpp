#include "tcp_relay.h"

#include "loopback_socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace talvo::testing_support {

// One relayed connection: a client side and a server side.
struct TRelayPair {
    int client;
    int server;
    bool faulty;
    bool stalled = false;
    bool trickling = false; // stalled, but for a byte of the server's now and then
    std::uint64_t relayed = 0;
};

namespace {

// Far below any socket time-out of the client's.
constexpr auto kTrickleEvery = std::chrono::seconds(1);
// What a paced relay passes of one side at a time.
constexpr std::uint64_t kPacedChunk = 1024;
constexpr std::chrono::milliseconds kLongestPacedWait{50};

int MillisecondsUntil(std::chrono::steady_clock::time_point when)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void ClosePair(TRelayPair &pair, bool reset)
{
    if (reset) {
        const linger abort{1, 0};
        ::setsockopt(pair.client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(pair.client);
    ::close(pair.server);
    pair.client = pair.server = -1;
}

} // namespace

TTcpRelay::TTcpRelay(std::uint16_t targetPort, TFault fault, std::uint64_t afterBytes, TFaulty faulty)
    : targetPort_(targetPort), fault_(fault), afterBytes_(afterBytes), faulty_(faulty),
      faulted_(faultedPromise_.get_future()), firstRefusal_(firstRefusalPromise_.get_future())
{
    Listen();
}

TTcpRelay::TTcpRelay(THandshake handshake)
    : targetPort_(0), fault_(TFault::None), afterBytes_(0), handshake_(std::move(handshake)),
      faulted_(faultedPromise_.get_future()), firstRefusal_(firstRefusalPromise_.get_future())
{
    Listen();
}

void TTcpRelay::Listen()
{
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Run(); });
}

TTcpRelay::~TTcpRelay()
{
    stop_.Request();
    thread_.join();
    ::close(listener_);
}

void TTcpRelay::Accept(std::vector<TRelayPair> &pairs, bool &acceptedBefore)
{
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    if (held_ >= heldAtMost_.load())
        PassClosed(pairs);
    if (Refuse(client))
        return;
    const std::optional<std::uint16_t> target = handshake_ ? handshake_(client) : targetPort_;
    const int server = target ? ConnectToLoopback(*target) : -1;
    if (server < 0) {
        ::close(client);
        return;
    }
    const bool faulty = faulty_ == TFaulty::FirstConnection ? !acceptedBefore : acceptedBefore;
    pairs.push_back({client, server, fault_ != TFault::None && faulty});
    acceptedBefore = true;
    ++connections_;
    ++held_;
}

// Hands on what the clients sent before they closed and frees their places: a
// client that ends sessions and then connects finds them free.
void TTcpRelay::PassClosed(std::vector<TRelayPair> &pairs)
{
    std::vector<char> buffer(64 * 1024);
    for (TRelayPair &pair : pairs) {
        ssize_t got = 1;
        while (pair.client >= 0 && !pair.faulty && !pair.stalled && got > 0) {
            got = ::recv(pair.client, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got > 0) {
                ::send(pair.server, buffer.data(), std::size_t(got), MSG_NOSIGNAL);
                pair.relayed += std::uint64_t(got);
                NoteRelayed(std::uint64_t(got));
            } else if (got == 0) {
                ClosePair(pair, false);
                --held_;
            }
        }
    }
}

bool TTcpRelay::Refuse(int client)
{
    if (held_ < heldAtMost_.load())
        return false;
    ::close(client);
    if (refused_++ == 0)
        firstRefusalPromise_.set_value();
    return true;
}

std::shared_future<void> TTcpRelay::WhenRelayed(std::uint64_t bytes)
{
    const std::lock_guard lock(relayedMutex_);
    std::promise<void> &promise = relayedWaits_.emplace_back(bytes, std::promise<void>()).second;
    std::shared_future<void> ready = promise.get_future();
    if (relayed_.load() >= bytes) {
        promise.set_value();
        relayedWaits_.pop_back();
    }
    return ready;
}

void TTcpRelay::NoteRelayed(std::uint64_t bytes)
{
    const std::uint64_t relayed = relayed_ += bytes;
    const std::lock_guard lock(relayedMutex_);
    std::erase_if(relayedWaits_, [relayed](std::pair<std::uint64_t, std::promise<void>> &wait) {
        if (relayed < wait.first)
            return false;
        wait.second.set_value();
        return true;
    });
}

void TTcpRelay::FaultNow()
{
    faultRequest_.Request();
    faulted_.wait();
}

void TTcpRelay::Fault(TRelayPair &pair)
{
    if (fault_ == TFault::Stall || fault_ == TFault::Trickle) {
        pair.stalled = true;
        pair.trickling = fault_ == TFault::Trickle;
    } else {
        ClosePair(pair, fault_ == TFault::Reset);
    }
    if (!faultHappened_)
        faultedPromise_.set_value();
    faultHappened_ = true;
    pair.faulty = false;
}

// One byte of what the server sent to each trickling client.
void TTcpRelay::Trickle(std::vector<TRelayPair> &pairs)
{
    for (TRelayPair &pair : pairs) {
        char byte = 0;
        if (pair.trickling && ::recv(pair.server, &byte, 1, MSG_DONTWAIT) == 1 &&
            ::send(pair.client, &byte, 1, MSG_NOSIGNAL) == 1) {
            ++pair.relayed;
            NoteRelayed(1);
        }
    }
}

// The bytes a paced relay may pass now; the top-up holds the burst at most,
// so that neither a pause nor a faster pace before turns into a long burst.
std::uint64_t TTcpRelay::PacedAllowance()
{
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t pace = pace_.load();
    const std::uint64_t most =
        std::max<std::uint64_t>(pace * std::uint64_t(burst_.load().count()) / 1000, kPacedChunk);
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - toppedUp_).count();
    const std::uint64_t earned = pace * std::uint64_t(elapsed) / 1000000;
    if (earned > 0) {
        allowance_ = std::min(allowance_ + earned, most);
        toppedUp_ = now;
    }
    allowance_ = std::min(allowance_, most);
    return allowance_;
}

// Never long: a pace changed meanwhile holds this soon.
int TTcpRelay::MillisecondsToNextAllowance() const
{
    const std::uint64_t wait = kPacedChunk * 1000 / std::max<std::uint64_t>(pace_.load(), 1);
    return int(std::clamp<std::uint64_t>(wait, 1, kLongestPacedWait.count()));
}

// Forwards what one side has to the other; the faulty pair stops at the byte
// count, and a paced relay at its allowance, a chunk at a time.
void TTcpRelay::Relay(TRelayPair &pair, int from, int to, std::span<char> buffer)
{
    std::size_t want = buffer.size();
    if (pair.faulty)
        want = std::min<std::uint64_t>(want, afterBytes_ - pair.relayed);
    // Read once: the test may change the pace meanwhile.
    const bool paced = pace_.load() != 0;
    // A whole chunk or nothing: a side given the leftover of the allowance
    // would lose its turn for a few bytes.
    if (paced && want > 0) {
        if (PacedAllowance() < kPacedChunk)
            return; // nothing may go yet: the side is served again later
        want = std::min<std::uint64_t>(want, kPacedChunk);
    }
    const ssize_t got = want ? ::recv(from, buffer.data(), want, 0) : 0;
    if (got > 0) {
        ::send(to, buffer.data(), std::size_t(got), MSG_NOSIGNAL);
        pair.relayed += std::uint64_t(got);
        NoteRelayed(std::uint64_t(got));
        if (paced)
            allowance_ -= std::uint64_t(got);
    }
    if (pair.faulty && pair.relayed >= afterBytes_) {
        Fault(pair);
    } else if (got <= 0) {
        ClosePair(pair, false);
        --held_;
    }
}

// Whether the first connection, due a turn while others have bytes, gives it
// away. A turn in which the pace lets nothing move is none.
bool TTcpRelay::PassesTurn()
{
    const int turns = firstTurns_.load();
    if (turns <= 1 || (pace_.load() != 0 && PacedAllowance() < kPacedChunk))
        return false;
    return firstTurn_++ % std::uint64_t(turns) != 0;
}

// Each side with bytes, the next round from the side after the last one that
// moved: under a pace, which lets few sides move each round, the sides share
// it evenly, wherever they stand among idle ones. A round in which nothing
// moved (a wait for the allowance) keeps its start: moving it on would skip
// a side each time, the same sides round after round.
void TTcpRelay::RelayReady(std::vector<TRelayPair> &pairs, const std::vector<pollfd> &fds, std::span<char> buffer)
{
    const std::size_t sides = 2 * pairs.size();
    const auto ready = [&](std::size_t index) {
        const TRelayPair &pair = pairs[index / 2];
        return pair.client >= 0 && !pair.stalled && (fds[3 + index].revents & (POLLIN | POLLHUP | POLLERR));
    };
    bool contended = false; // another connection than the first has bytes
    for (std::size_t index = 2; index < sides && !contended; ++index)
        contended = ready(index);
    std::size_t next = firstServed_;
    for (std::size_t step = 0; step < sides; ++step) {
        const std::size_t index = (firstServed_ + step) % sides;
        TRelayPair &pair = pairs[index / 2];
        const bool fromClient = index % 2 == 0;
        if (ready(index) && !(index < 2 && contended && PassesTurn())) {
            const std::uint64_t before = pair.relayed;
            Relay(pair, fromClient ? pair.client : pair.server, fromClient ? pair.server : pair.client,
                  buffer);
            if (pair.relayed != before)
                next = index + 1;
        }
    }
    firstServed_ = sides == 0 ? 0 : next % sides;
}

void TTcpRelay::Run()
{
    std::vector<TRelayPair> pairs;
    bool acceptedBefore = false;
    std::vector<char> buffer(64 * 1024);
    auto nextTrickle = std::chrono::steady_clock::now();
    for (;;) {
        const auto faulty = std::find_if(pairs.begin(), pairs.end(), [](const TRelayPair &pair) {
            return pair.faulty && pair.client >= 0;
        });
        // The request is heard only while there is a connection to break.
        const int request = faulty == pairs.end() ? -1 : faultRequest_.Descriptor();
        std::vector<pollfd> fds{
            {stop_.Descriptor(), POLLIN, 0}, {listener_, POLLIN, 0}, {request, POLLIN, 0}};
        for (const TRelayPair &pair : pairs) {
            const short events = pair.stalled || pair.client < 0 ? 0 : POLLIN;
            fds.push_back({pair.client, events, 0});
            fds.push_back({pair.server, events, 0});
        }
        const bool trickles =
            std::any_of(pairs.begin(), pairs.end(), [](const TRelayPair &pair) { return pair.trickling; });
        int timeout = trickles ? MillisecondsUntil(nextTrickle) : -1;
        if (pace_.load() != 0 && PacedAllowance() < kPacedChunk) {
            // Nothing is read until the allowance has grown by a chunk.
            timeout = timeout < 0 ? MillisecondsToNextAllowance() : std::min(timeout, MillisecondsToNextAllowance());
            for (std::size_t i = 3; i < fds.size(); ++i)
                fds[i].fd = -1; // a closed side would wake the wait at once
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        if (trickles && std::chrono::steady_clock::now() >= nextTrickle) {
            Trickle(pairs);
            nextTrickle = std::chrono::steady_clock::now() + kTrickleEvery;
        }
        if (fds[2].revents & POLLIN) {
            Fault(*faulty);
            continue;
        }
        RelayReady(pairs, fds, buffer);
        if (fds[1].revents & POLLIN)
            Accept(pairs, acceptedBefore);
    }
    for (TRelayPair &pair : pairs)
        if (pair.client >= 0)
            ClosePair(pair, false);
}

} // namespace talvo::testing_support
