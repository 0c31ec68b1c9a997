// The paced relay stands for a slow link that several sessions share: each
// connection with bytes waiting must get its turn, or a test reads a starved
// connection as the client's fault.

#include "loopback_socket.h"
#include "tcp_relay.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace talvo::testing_support {
namespace {

using namespace std::chrono_literals;

constexpr char kStream = 'S'; // the server sends bytes until the client leaves
constexpr char kEcho = 'E';   // the server sends back what it reads

void Serve(int connection)
{
    char mode = 0;
    if (::recv(connection, &mode, 1, MSG_WAITALL) == 1) {
        std::array<char, 4096> buffer{};
        if (mode == kStream) {
            while (::send(connection, buffer.data(), buffer.size(), MSG_NOSIGNAL) > 0) {
            }
        } else {
            for (ssize_t got; (got = ::recv(connection, buffer.data(), buffer.size(), 0)) > 0;)
                ::send(connection, buffer.data(), std::size_t(got), MSG_NOSIGNAL);
        }
    }
    ::close(connection);
}

// A loopback server for `connections` clients, each served on a thread of its own.
class TModeServer {
public:
    explicit TModeServer(int connections)
    {
        listener_ = ListenOnLoopback(port_);
        accepting_ = std::thread([this, connections] {
            for (int accepted = 0; accepted < connections; ++accepted) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0)
                    return;
                serving_.emplace_back(Serve, connection);
            }
        });
    }
    ~TModeServer()
    {
        ::shutdown(listener_, SHUT_RDWR); // wakes an accept still waiting
        accepting_.join();
        for (std::thread &thread : serving_)
            thread.join();
        ::close(listener_);
    }
    TModeServer(const TModeServer &) = delete;
    TModeServer &operator=(const TModeServer &) = delete;

    std::uint16_t Port() const { return port_; }

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread accepting_;
    std::vector<std::thread> serving_;
};

// A client that reads a stream through the relay and counts it.
class TStreamReader {
public:
    explicit TStreamReader(std::uint16_t port) : socket_(ConnectToLoopback(port))
    {
        ::send(socket_, &kStream, 1, MSG_NOSIGNAL);
        reading_ = std::thread([this] {
            std::array<char, 4096> buffer{};
            for (ssize_t got; (got = ::recv(socket_, buffer.data(), buffer.size(), 0)) > 0;)
                received_ += std::uint64_t(got);
        });
    }
    ~TStreamReader()
    {
        ::shutdown(socket_, SHUT_RDWR);
        reading_.join();
        ::close(socket_);
    }
    TStreamReader(const TStreamReader &) = delete;
    TStreamReader &operator=(const TStreamReader &) = delete;

    bool Connected() const { return socket_ >= 0; }
    std::uint64_t Received() const { return received_.load(); }

private:
    int socket_;
    std::atomic<std::uint64_t> received_ = 0;
    std::thread reading_;
};

// Four connections stream through a relay paced at 120 KB/s while a fifth
// asks a question: the question and its answer cross within a round or two
// of all the connections' turns, and the streams share the pace evenly.
TEST(TTcpRelayPace, EveryConnectionWithBytesGetsItsTurn)
{
    constexpr int kStreams = 4;
    constexpr std::uint64_t kChunk = 1024; // what one turn passes
    TModeServer server(kStreams + 1);
    TTcpRelay relay(server.Port(), TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
    relay.PaceTo(120 * 1000);
    std::vector<std::unique_ptr<TStreamReader>> streams;
    for (int index = 0; index < kStreams; ++index) {
        streams.push_back(std::make_unique<TStreamReader>(relay.Port()));
        ASSERT_TRUE(streams.back()->Connected());
    }
    const int asking = ConnectToLoopback(relay.Port());
    ASSERT_GE(asking, 0);
    ASSERT_EQ(::send(asking, &kEcho, 1, MSG_NOSIGNAL), 1);
    // The streams fill the link first.
    ASSERT_EQ(relay.WhenRelayed(relay.Relayed() + 64 * 1024).wait_for(60s), std::future_status::ready);

    const std::string question(64, 'q');
    const std::uint64_t before = relay.Relayed();
    ASSERT_EQ(::send(asking, question.data(), question.size(), MSG_NOSIGNAL), ssize_t(question.size()));
    std::string answer(question.size(), '\0');
    ASSERT_EQ(::recv(asking, answer.data(), answer.size(), MSG_WAITALL), ssize_t(answer.size()));
    EXPECT_EQ(answer, question);
    // Two crossings, each within a round of every side's turn, and a burst.
    const std::uint64_t sides = 2 * (kStreams + 1);
    const std::uint64_t burst = 12 * 1000;
    EXPECT_LE(relay.Relayed() - before, 2 * sides * kChunk + burst) << "the question waited for its turn";
    ::close(asking);

    ASSERT_EQ(relay.WhenRelayed(relay.Relayed() + 256 * 1024).wait_for(60s), std::future_status::ready);
    std::vector<std::uint64_t> shares;
    for (const auto &stream : streams)
        shares.push_back(stream->Received());
    const auto [least, most] = std::minmax_element(shares.begin(), shares.end());
    EXPECT_GE(*least, *most * 3 / 4) << "a stream got less than its share: " << *least << " against " << *most;
}

// The first connection, given one turn in three, streams beside three others
// at a third of their share; once they are gone, it has the link to itself.
TEST(TTcpRelayPace, TheFirstConnectionCanTakeOneTurnInThree)
{
    constexpr int kOthers = 3;
    TModeServer server(kOthers + 1);
    TTcpRelay relay(server.Port(), TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
    relay.PaceTo(120 * 1000);
    relay.ServeFirstOneTurnIn(3);
    TStreamReader first(relay.Port());
    ASSERT_TRUE(first.Connected());
    std::vector<std::unique_ptr<TStreamReader>> others;
    for (int index = 0; index < kOthers; ++index) {
        others.push_back(std::make_unique<TStreamReader>(relay.Port()));
        ASSERT_TRUE(others.back()->Connected());
    }
    ASSERT_EQ(relay.WhenRelayed(relay.Relayed() + 64 * 1024).wait_for(60s), std::future_status::ready);
    const std::uint64_t firstBefore = first.Received();
    std::vector<std::uint64_t> before;
    for (const auto &other : others)
        before.push_back(other->Received());
    ASSERT_EQ(relay.WhenRelayed(relay.Relayed() + 256 * 1024).wait_for(60s), std::future_status::ready);
    std::vector<std::uint64_t> shares;
    for (std::size_t index = 0; index < others.size(); ++index)
        shares.push_back(others[index]->Received() - before[index]);
    const auto [least, most] = std::minmax_element(shares.begin(), shares.end());
    const std::uint64_t firstShare = first.Received() - firstBefore;
    EXPECT_GE(firstShare, *least / 5) << "the first connection starved";
    EXPECT_LE(firstShare, *most / 2) << "the first connection took its turns: " << firstShare << " against "
                                     << *least << " to " << *most;

    others.clear();
    const std::uint64_t alone = first.Received();
    const std::uint64_t relayed = relay.Relayed();
    ASSERT_EQ(relay.WhenRelayed(relayed + 64 * 1024).wait_for(60s), std::future_status::ready);
    EXPECT_GE(first.Received() - alone, (relay.Relayed() - relayed) * 9 / 10)
        << "alone, it still gave turns away";
}

} // namespace
} // namespace talvo::testing_support
