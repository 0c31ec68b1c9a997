#include "sftp/socket.h"

#include "held_lookups.h"
#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"
#include "silent_port.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace talvo {
namespace {

using namespace std::chrono_literals;
using testing_support::THeldLookups;
using testing_support::TSilentPort;

struct TAddressCase {
    std::string host;
    std::optional<std::vector<std::uint8_t>> bytes; // none: a name for the resolver or a proxy
};

class NumericAddressTest : public testing::TestWithParam<TAddressCase> {};

// The proxy handshakes send these bytes as the destination, so a name taken for an
// address (or the reverse) would connect somewhere else.
TEST_P(NumericAddressTest, GivesTheAddressBytesOrNoneForAName)
{
    EXPECT_EQ(NumericAddress(GetParam().host), GetParam().bytes);
}

using TBytes = std::vector<std::uint8_t>;

INSTANTIATE_TEST_SUITE_P(
    Hosts, NumericAddressTest,
    testing::Values(TAddressCase{"127.0.0.1", TBytes{127, 0, 0, 1}},
                    TAddressCase{"192.168.10.254", TBytes{192, 168, 10, 254}},
                    TAddressCase{"::1", TBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                    TAddressCase{"fe80::2", TBytes{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
                    TAddressCase{"localhost", std::nullopt}, TAddressCase{"sftp.example.org", std::nullopt},
                    TAddressCase{"256.1.1.1", std::nullopt}, TAddressCase{"127.0.0.1 ", std::nullopt},
                    TAddressCase{"", std::nullopt}));

// A name goes to the resolver, with its failures as they always were; a
// numeric address does not. The server listens on the loopback address that
// "localhost" names.
TEST(NameLookup, ANameIsLookedUpAndANumericAddressIsNot)
{
    struct TCase {
        const char *host;
        bool lookedUp;
        std::optional<TSftpFailure> failure;
    };
    const TSilentPort server;
    const TStopSignal stop; // never requested: the lookup ends on its own
    for (const TCase &row : {TCase{"localhost", true, std::nullopt}, TCase{"127.0.0.1", false, std::nullopt},
                             TCase{"unknown..host", true, TSftpFailure::InvalidAddress}}) {
        SCOPED_TRACE(row.host);
        const THeldLookups seen([](const std::string &) { return false; }, 0ms);
        try {
            const TSocket socket = TSocket::Connect(row.host, server.Port(), {5s, &stop});
            EXPECT_FALSE(row.failure) << "connected";
            EXPECT_GE(socket.Descriptor(), 0);
        } catch (const ESftpError &error) {
            EXPECT_EQ(std::optional(error.Failure()), row.failure) << error.Detail();
        }
        EXPECT_EQ(seen.Seen(),
                  row.lookedUp ? std::vector<std::string>{row.host} : std::vector<std::string>{});
    }
}

// A lookup that does not answer, as behind a slow name server, ends the
// connect at once when the stop request or the time-out comes: the connect
// fails while the lookup is still held, and leaves it behind.
TEST(NameLookup, AHeldLookupIsLeftAtOnceOnAStopOrTheTimeOut)
{
    struct TCase {
        const char *what;
        std::chrono::milliseconds timeout;
        bool stopped;
        TSftpFailure failure;
    };
    const TSilentPort server;
    for (const TCase &row : {TCase{"stop", 1h, true, TSftpFailure::Cancelled},
                             TCase{"time-out", 50ms, false, TSftpFailure::TimedOut}}) {
        SCOPED_TRACE(row.what);
        // Longer than the test takes when the lookup is left, short enough
        // that a connect waiting for it fails the test instead of hanging it.
        const THeldLookups held([](const std::string &) { return true; }, 10s);
        TStopSignal stop;
        std::jthread requester;
        if (row.stopped)
            requester = std::jthread([&] {
                if (held.FirstHeld().wait_for(60s) == std::future_status::ready)
                    stop.Request();
            });
        try {
            TSocket::Connect("localhost", server.Port(), {row.timeout, &stop});
            ADD_FAILURE() << "connected";
        } catch (const ESftpError &error) {
            EXPECT_EQ(error.Failure(), row.failure) << error.Detail();
        }
        EXPECT_EQ(held.Holding(), 1) << "the connect waited for the lookup";
    }
}

} // namespace
} // namespace talvo
