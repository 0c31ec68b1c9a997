/*
 * Relays TCP between loopback peers while holding every chunk for a fixed one-way delay in each
 * direction. The constructor opens the listener and starts the acceptor thread. For each client it
 * accepts, that thread connects to the target and builds a connection with two directions, each
 * run by a reader thread and a writer thread. The reader stamps each chunk with its due time and
 * queues it, up to a byte bound. The writer sleeps until that time and sends it, and an empty
 * chunk carries the close on. Destruction stops the acceptor first, then tears down every
 * connection, joining its threads.
 */
#include "delay_relay.h"

#include "loopback_socket.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace talvo::testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// The size of one receive; a chunk that is queued is at most this big.
constexpr std::size_t kChunk = 256 * 1024;
// What one direction may hold: far above what a link of several GB/s carries
// during the longest delay the benchmarks use, so the hold never limits speed.
constexpr std::size_t kHeldBytes = std::size_t(256) << 20;

// Turns off Nagle's algorithm so that small chunks leave at their due time instead of being
// coalesced; a failure is ignored.
void NoDelay(int descriptor)
{
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Loops because `send` may write only part of the span. `MSG_NOSIGNAL` turns a closed peer into a
// failed send instead of SIGPIPE. Both 0 and -1 count as failure.
bool SendAll(int descriptor, std::span<const char> bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t count = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += std::size_t(count);
    }
    return true;
}

} // namespace

// One direction: chunks read from `from`, each sent to `to` once its time has
// come; without a delay, at once by the reader.
struct TDelayRelay::TDirection {
    struct TChunk {
        // The earliest time the writer may send the bytes: arrival plus the one-way delay.
        Clock::time_point due;
        std::vector<char> bytes; // empty: `from` has closed
    };

    TDirection(int from, int to, std::chrono::microseconds delay) : from(from), to(to), delay(delay) {}

    void Read()
    {
        std::vector<char> buffer(kChunk);
        // With no delay, the reader forwards by itself and the writer thread returns at once.
        if (delay.count() == 0) {
            Forward(buffer);
            return;
        }
        for (;;) {
            const ssize_t count = ::recv(from, buffer.data(), buffer.size(), 0);
            // A close or an error (count <= 0) yields an empty chunk, which is the end marker for
            // the writer.
            std::vector<char> bytes(buffer.begin(), buffer.begin() + (count > 0 ? count : 0));
            std::unique_lock lock(mutex);
            // Room is checked before the new bytes are added, so `held` can pass the bound by up
            // to one chunk. For example, at kHeldBytes - 1 a full 256 KiB chunk still goes in.
            roomLeft.wait(lock, [&] { return held < kHeldBytes || ended; });
            held += bytes.size();
            const bool closed = bytes.empty();
            // Chunks are stamped on arrival from a steady clock, so due times never decrease down
            // the queue and the writer sends them in order.
            chunks.push_back({Clock::now() + delay, std::move(bytes)});
            arrived.notify_one();
            // After `ended`, the chunk just queued is never sent; the reader stops either way.
            if (closed || ended)
                return;
        }
    }

    void Forward(std::vector<char> &buffer)
    {
        for (;;) {
            const ssize_t count = ::recv(from, buffer.data(), buffer.size(), 0);
            // On a close, an error or a failed send, the write side of `to` is shut down so that
            // its peer reads end-of-file.
            if (count <= 0 || !SendAll(to, {buffer.data(), std::size_t(count)})) {
                ::shutdown(to, SHUT_WR);
                return;
            }
        }
    }

    void Write()
    {
        if (delay.count() == 0)
            return;
        for (;;) {
            TChunk chunk;
            {
                std::unique_lock lock(mutex);
                // No `ended` check here: this writer wakes only when a chunk arrives, which is why
                // the reader must always queue the end marker.
                arrived.wait(lock, [&] { return !chunks.empty(); });
                chunk = std::move(chunks.front());
                chunks.pop_front();
                // Room is freed before the sleep so that the reader can go on queuing during the
                // delay.
                held -= chunk.bytes.size();
                roomLeft.notify_one();
            }
            std::this_thread::sleep_until(chunk.due); // the network's delay itself
            // Forwards the close as a half-close. End() then releases a reader that may be waiting
            // for room the writer will never free.
            if (chunk.bytes.empty() || !SendAll(to, chunk.bytes)) {
                ::shutdown(to, SHUT_WR);
                End();
                return;
            }
        }
    }

    // The writer cannot go on: the reader stops waiting for room.
    void End()
    {
        const std::lock_guard lock(mutex);
        ended = true;
        roomLeft.notify_one();
    }

    const int from, to;
    const std::chrono::microseconds delay;
    std::mutex mutex;
    std::condition_variable arrived, roomLeft;
    std::deque<TChunk> chunks;
    // The bytes currently queued in `chunks`, kept under the mutex.
    std::size_t held = 0;
    bool ended = false;
};

struct TDelayRelay::TConnection {
    TConnection(int client, int server, std::chrono::microseconds oneWay)
        : client(client), server(server), up(client, server, oneWay), down(server, client, oneWay)
    {
        // Four threads per connection: `up` carries client to server and `down` carries server to
        // client, each with a reader and a writer.
        for (TDirection *direction : {&up, &down}) {
            threads.emplace_back([direction] { direction->Read(); });
            threads.emplace_back([direction] { direction->Write(); });
        }
    }
    ~TConnection()
    {
        // Unblocks every read and write; the writers still waiting for a chunk
        // get the end that each reader then queues.
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        // The threads are joined before the descriptors are closed, so no thread reads or writes a
        // closed or reused descriptor.
        for (std::thread &thread : threads)
            thread.join();
        ::close(client);
        ::close(server);
    }

    const int client, server;
    TDirection up, down;
    std::vector<std::thread> threads;
};

// For example, a round trip of 10 ms gives 5000 µs each way; an odd microsecond is lost to the
// integer division.
TDelayRelay::TDelayRelay(std::uint16_t targetPort, std::chrono::microseconds roundTrip)
    : targetPort_(targetPort), oneWay_(roundTrip / 2)
{
    // `port_` and `listener_` are set before the acceptor thread starts, so `Port()` is valid as
    // soon as construction returns.
    listener_ = ListenOnLoopback(port_);
    acceptor_ = std::thread([this] { Accept(); });
}

TDelayRelay::~TDelayRelay()
{
    // The acceptor is stopped and joined first, so that no connection is appended while `clear`
    // destroys the list. Each destruction shuts down its sockets and joins its threads.
    stop_.Request();
    acceptor_.join();
    ::close(listener_);
    connections_.clear();
}

void TDelayRelay::Accept()
{
    for (;;) {
        pollfd fds[] = {{stop_.Descriptor(), POLLIN, 0}, {listener_, POLLIN, 0}};
        // After EINTR the `revents` stay zero, so the loop simply polls again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // Any event on the stop descriptor ends the loop, even if a client is waiting at the same
        // time.
        if (fds[0].revents)
            return;
        if (!(fds[1].revents & POLLIN))
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        NoDelay(client);
        const int server = ConnectToLoopback(targetPort_);
        // When the target refuses, the client is closed at once and sees its connection end.
        if (server < 0) {
            ::close(client);
            continue;
        }
        NoDelay(server);
        // Connections are kept until the relay is destroyed, even after both sides have closed.
        connections_.push_back(std::make_unique<TConnection>(client, server, oneWay_));
    }
}

} // namespace talvo::testing_support
