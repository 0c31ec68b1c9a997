// Connections that break under a transfer: cut, reset or stalled by the relay, and
// a stop request that must end a blocked call at once.

#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"
#include "tcp_relay.h"
#include "test_servers.h"

#include <future>

namespace talvo {
namespace {

using testing_support::PatternBytes;
using testing_support::ReadWholeFile;
using testing_support::TServerTest;
using testing_support::TTcpRelay;
using testing_support::WriteWholeFile;

// A connection closed under a transfer shows as whichever the socket saw first:
// the end of the stream, a reset (the closing side had unread bytes), or a closed
// pipe; the session tool reconnects on each of them.
bool IsLostConnection(TSftpFailure failure)
{
    return failure == TSftpFailure::ConnectionLost || failure == TSftpFailure::ConnectionReset ||
           failure == TSftpFailure::SocketShutDown;
}

constexpr std::size_t kFileSize = 8 * 1024 * 1024;
constexpr std::uint64_t kFaultAfter = 2 * 1024 * 1024;

// Both sides start with the same pattern bytes: the server's file.bin is the download source and
// the local up.bin is the upload source. A transfer in either direction can then be checked
// against content_.
class FaultTest : public TServerTest {
protected:
    void SetUp() override
    {
        TServerTest::SetUp();
        // With no server available the base class marks the test skipped, and the files below are
        // not created.
        if (IsSkipped())
            return;
        content_ = PatternBytes(kFileSize);
        PutServerFile("file.bin", content_);
        WriteWholeFile(local_->Path() / "up.bin", content_);
    }

    // Configure sets up the real server, and the port is then overridden so every byte passes
    // through the relay. With 256 KiB blocks the 8 MiB file takes 32 blocks, so the fault lands
    // well inside the transfer rather than after it.
    void ThroughRelay(TSFTPClientComponent &client, const TTcpRelay &relay) const
    {
        Configure(client);
        client.Port = relay.Port();
        client.DownloadBlockSize = 256 * 1024;
        client.UploadBlockSize = 256 * 1024;
    }

    // Returns the classified failure the operation threw. If it threw nothing, a non-fatal failure
    // is recorded and UnknownStatus is returned, so the caller's comparison fails as well.
    TSftpFailure FailureOf(const std::function<void()> &operation)
    {
        try {
            operation();
        } catch (const ESftpError &error) {
            return error.Failure();
        }
        ADD_FAILURE() << "no failure";
        return TSftpFailure::UnknownStatus;
    }

    std::string content_;
};

TEST_F(FaultTest, DownloadCutMidwayResumesAtThePartialLocalSize)
{
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, kFaultAfter);
    TSFTPClientComponent client;
    ThroughRelay(client, relay);
    client.Open();
    const auto local = local_->Path() / "got.bin";
    EXPECT_TRUE(IsLostConnection(
        FailureOf([&] { client.DownloadFile(RemotePath("file.bin"), local, TTransferMode::Overwrite); })));
    // A lost connection leaves the client inactive, so Open must be called again before the
    // resume.
    EXPECT_FALSE(client.Active());
    // The partial local file must lie strictly between empty and whole, or the resume below would
    // prove nothing.
    const auto partial = std::filesystem::file_size(local);
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, kFileSize);

    std::uint64_t resumedAt = 0;
    // The ternary keeps the first non-zero current value. With a resumed download that is the
    // first call, whose current equals the local size already held.
    client.OnProgress = [&](std::uint64_t, std::uint64_t current, bool &) {
        resumedAt = resumedAt ? resumedAt : current;
    };
    client.Open(); // the relay lets the second connection through
    client.DownloadFile(RemotePath("file.bin"), local, TTransferMode::Resume);
    EXPECT_EQ(resumedAt, partial);
    EXPECT_EQ(ReadWholeFile(local), content_);
}

TEST_F(FaultTest, UploadCutMidwayResumesAtThePartialRemoteSize)
{
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, kFaultAfter);
    TSFTPClientComponent client;
    ThroughRelay(client, relay);
    client.Open();
    const auto local = local_->Path() / "up.bin";
    EXPECT_TRUE(IsLostConnection(
        FailureOf([&] { client.UploadFile(local, RemotePath("up.bin"), TTransferMode::Overwrite); })));
    EXPECT_FALSE(client.Active());
    client.Open();
    // This size is read over the new connection and is the point the resumed upload must start
    // from.
    const auto partial = client.RequestAttributes(RemotePath("up.bin")).Size;
    EXPECT_LT(partial, kFileSize);

    // The start value is above any possible position, so std::min ends at the lowest current value
    // reported, which should equal the remote partial size.
    std::uint64_t resumedAt = kFileSize + 1;
    client.OnProgress = [&](std::uint64_t, std::uint64_t current, bool &) {
        resumedAt = std::min<std::uint64_t>(resumedAt, current);
    };
    client.UploadFile(local, RemotePath("up.bin"), TTransferMode::Resume);
    EXPECT_EQ(resumedAt, partial);
    EXPECT_EQ(ReadWholeFile(ServerSide("up.bin")), content_);
}

TEST_F(FaultTest, ResetConnectionCarriesTheResetNumber)
{
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Reset, kFaultAfter);
    TSFTPClientComponent client;
    ThroughRelay(client, relay);
    client.Open();
    try {
        client.DownloadFile(RemotePath("file.bin"), local_->Path() / "got.bin", TTransferMode::Overwrite);
        FAIL() << "the download succeeded";
    } catch (const ESftpError &error) {
        EXPECT_EQ(error.Failure(), TSftpFailure::ConnectionReset);
        // The message must carry the number as its own token: the leading space rules out a match
        // inside a longer number.
        EXPECT_NE(std::string(error.what()).find(" 10054"), std::string::npos);
    }
}

TEST_F(FaultTest, StalledTransferTimesOut)
{
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Stall, kFaultAfter);
    TSFTPClientComponent client;
    ThroughRelay(client, relay);
    // A one-second time-out, in milliseconds like the 60000 below, so the stall becomes TimedOut
    // quickly.
    client.SocketTimeout = 1000;
    client.Open();
    EXPECT_EQ(FailureOf([&] {
                  client.DownloadFile(RemotePath("file.bin"), local_->Path() / "got.bin",
                                      TTransferMode::Overwrite);
              }),
              TSftpFailure::TimedOut);
    // A timed-out transfer also drops the connection.
    EXPECT_FALSE(client.Active());
}

struct TBlockedCase {
    const char *name;
    // With 0 the relay stalls before the server's first bytes, so the "Open" case blocks in Open
    // itself.
    std::uint64_t stallAfter; // 0: the server's first bytes, so Open itself blocks
    bool download;
};

class StopTest : public FaultTest, public testing::WithParamInterface<TBlockedCase> {};

// The time-out is a minute: only the stop request can end the call before it, and
// the call must then report Cancelled, not TimedOut.
TEST_P(StopTest, AStopRequestEndsTheBlockedCallAsCancelled)
{
    // The relay lets stallAfter bytes through and then stalls.
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Stall, GetParam().stallAfter);
    TStopSignal stop;
    TSFTPClientComponent client;
    ThroughRelay(client, relay);
    client.SocketTimeout = 60000;
    // stop is declared before client, so it outlives the client that points to it.
    client.StopSignal = &stop;
    // The blocking call runs on its own thread, because this thread must stay free to send the
    // stop request.
    auto call = std::async(std::launch::async, [&] {
        return FailureOf([&] {
            client.Open();
            if (GetParam().download)
                client.DownloadFile(RemotePath("file.bin"), local_->Path() / "got.bin",
                                    TTransferMode::Overwrite);
            else
                client.UploadFile(local_->Path() / "up.bin", RemotePath("up.bin"), TTransferMode::Overwrite);
        });
    });
    // Waiting until the relay has stalled makes sure the stop lands while the call is blocked, not
    // before it starts.
    relay.Faulted().wait();
    stop.Request();
    // get() waits for the call to end. A stop that does not end it would hang here until the
    // one-minute time-out.
    EXPECT_EQ(call.get(), TSftpFailure::Cancelled);
    EXPECT_FALSE(client.Active());
}

// Each case's name becomes its test name, so a failure shows whether Open, Download or Upload was
// blocked.
INSTANTIATE_TEST_SUITE_P(Calls, StopTest,
                         testing::Values(TBlockedCase{"Open", 0, true},
                                         TBlockedCase{"Download", kFaultAfter, true},
                                         TBlockedCase{"Upload", kFaultAfter, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace talvo
