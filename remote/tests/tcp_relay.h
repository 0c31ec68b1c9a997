#pragma once
// A TCP relay on a free loopback port that forwards to a target port and, on its
// first connection, may break after a number of relayed bytes (both directions
// counted) or when the test asks for it: it cuts (closes), resets (RST), stalls
// (stops forwarding and holds the connection open) or trickles (as a stall, but
// hands the client a byte of the server's now and then: its socket never times
// out, and what it waits for never arrives). Later connections pass
// through untouched; or, the other way round, the first one passes and every
// later one breaks after the byte count (a job's own session stays whole while
// the extra sessions it opens break).
//
// It may stand for a server that caps an account's sessions: past a number of
// connections held at once, a new one is accepted and closed at once. A
// connection the relay broke keeps its place, as a server keeps the session of
// a client that vanished until its own time-out.
//
// Paced, it stands for a link the client's sessions share, each connection
// with bytes served in turn; it may give the first connection less than its
// share, as a real link gives a session that waited idle less than those
// already streaming.
//
// With a handshake, each new client first talks to it; it answers the client and
// names the loopback port to relay to (none: the client is dropped). That makes
// the relay a small proxy server.

#include "sftp/stop_signal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <poll.h>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace talvo::testing_support {

struct TRelayPair;

class TTcpRelay {
public:
    enum class TFault { None, Cut, Reset, Stall, Trickle };
    enum class TFaulty { FirstConnection, LaterConnections };
    using THandshake = std::function<std::optional<std::uint16_t>(int client)>;
    // As the byte count: the fault comes only through FaultNow.
    static constexpr std::uint64_t kOnRequestOnly = std::numeric_limits<std::uint64_t>::max();

    TTcpRelay(std::uint16_t targetPort, TFault fault, std::uint64_t afterBytes,
              TFaulty faulty = TFaulty::FirstConnection);
    explicit TTcpRelay(THandshake handshake);
    ~TTcpRelay();
    TTcpRelay(const TTcpRelay &) = delete;
    TTcpRelay &operator=(const TTcpRelay &) = delete;

    std::uint16_t Port() const { return port_; }
    // Brings the fault on the first connection now, whatever it has relayed (at
    // once when it is open, else as soon as it opens); returns once it happened.
    // Lets a test break a transfer at a point the client has reached, not at a
    // byte count whose meaning depends on how the client's reads interleave.
    void FaultNow();
    // Ready once the (first) fault has happened.
    std::shared_future<void> Faulted() const { return faulted_; }
    // The connections relayed so far: each is a login of the client's.
    int Connections() const { return connections_.load(); }
    // The bytes relayed so far, both directions of every connection.
    std::uint64_t Relayed() const { return relayed_.load(); }
    // Ready once that many bytes were relayed.
    std::shared_future<void> WhenRelayed(std::uint64_t bytes);

    // Refuses connections past `held` at once; before the first connection.
    void RefusePast(int held) { heldAtMost_ = held; }
    // Relays at most `bytesPerSecond` in all, both directions of every
    // connection together, a little of each in turn: a slow link that the
    // client's sessions share; 0: no pace. After a pause it passes at most
    // `burst` worth at once. Also while connections run, for a link whose
    // speed changes: the new pace holds from the next chunk on.
    void PaceTo(std::uint64_t bytesPerSecond,
                std::chrono::milliseconds burst = std::chrono::milliseconds(100))
    {
        burst_ = burst;
        pace_ = bytesPerSecond;
    }
    // While another connection has bytes waiting, the first connection takes
    // only one of every `turns` turns it is due; 1: every one.
    void ServeFirstOneTurnIn(int turns) { firstTurns_ = turns; }
    // The connections refused so far, and a future ready at the first.
    int Refused() const { return refused_.load(); }
    std::shared_future<void> FirstRefusal() const { return firstRefusal_; }

private:
    void Run();
    void Listen();
    void Accept(std::vector<TRelayPair> &pairs, bool &acceptedBefore);
    void Relay(TRelayPair &pair, int from, int to, std::span<char> buffer);
    void RelayReady(std::vector<TRelayPair> &pairs, const std::vector<pollfd> &fds, std::span<char> buffer);
    bool PassesTurn();
    std::uint64_t PacedAllowance();
    int MillisecondsToNextAllowance() const;
    void Fault(TRelayPair &pair);
    void Trickle(std::vector<TRelayPair> &pairs);
    void PassClosed(std::vector<TRelayPair> &pairs);
    bool Refuse(int client);
    void NoteRelayed(std::uint64_t bytes);

    std::uint16_t targetPort_;
    TFault fault_;
    std::uint64_t afterBytes_;
    TFaulty faulty_ = TFaulty::FirstConnection;
    bool faultHappened_ = false;
    THandshake handshake_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    TStopSignal stop_;
    TStopSignal faultRequest_;
    std::promise<void> faultedPromise_;
    std::atomic<int> connections_ = 0;
    std::atomic<std::uint64_t> relayed_ = 0;
    std::shared_future<void> faulted_;
    std::mutex relayedMutex_;
    std::vector<std::pair<std::uint64_t, std::promise<void>>> relayedWaits_;
    std::atomic<int> heldAtMost_ = std::numeric_limits<int>::max();
    int held_ = 0; // of the relay's thread
    std::atomic<int> refused_ = 0;
    std::atomic<std::uint64_t> pace_ = 0; // bytes per second; 0: no pace
    std::atomic<std::chrono::milliseconds> burst_{};
    // Of the relay's thread: bytes that may go now, topped up as time passes.
    std::uint64_t allowance_ = 0;
    std::chrono::steady_clock::time_point toppedUp_ = std::chrono::steady_clock::now();
    std::size_t firstServed_ = 0; // the side served first, in turn
    std::atomic<int> firstTurns_ = 1;
    std::uint64_t firstTurn_ = 0; // of the relay's thread: the first connection's turns under contention
    std::promise<void> firstRefusalPromise_;
    std::shared_future<void> firstRefusal_;
    std::thread thread_;
};

} // namespace talvo::testing_support
