// Downloads and uploads against the real sshd, cross-checked with OpenSSH's own
// sftp client and sha256sum.

#include "sftp/sftp_error.h"
#include "test_servers.h"

#include <vector>

namespace talvo {
namespace {

using testing_support::PatternBytes;
using testing_support::ReadWholeFile;
using testing_support::Sha256Sum;
using testing_support::TServerTest;
using testing_support::WriteWholeFile;

// The client is configured but not opened. Each test sets its properties, such as block size,
// progress handler or speed limits, before calling Open.
class TransferTest : public TServerTest {
protected:
    void SetUp() override
    {
        TServerTest::SetUp();
        if (IsSkipped())
            return;
        Configure(client_);
    }

    // Every progress call, as (total, current).
    void RecordProgress()
    {
        // Each call is appended in order as a (total, current) pair, so tests can check the first,
        // the last and the ordering. The cancel flag is never set.
        client_.OnProgress = [this](std::uint64_t total, std::uint64_t current, bool &) {
            progress_.emplace_back(total, current);
        };
    }

    TSFTPClientComponent client_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress_;
};

class TransferSizeTest : public TransferTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(TransferSizeTest, RoundTripsMatchOpenSshAndSha256sum)
{
    const auto original = local_->Path() / "original.bin";
    WriteWholeFile(original, PatternBytes(GetParam()));
    // The hash of the original is the reference that every copy, in either direction, is compared
    // with.
    const std::string expected = Sha256Sum(original);
    client_.Open();

    // Ours up, OpenSSH down; OpenSSH up, ours down.
    client_.UploadFile(original, RemotePath("ours.bin"), TTransferMode::Overwrite);
    EXPECT_EQ(Sha256Sum(ServerSide("ours.bin")), expected);
    // Both OpenSSH steps go in one batch script with one command per line. ASSERT stops the test
    // if OpenSSH fails, because the download below needs openssh.bin.
    ASSERT_EQ(RunOpenSshSftp("get " + RemotePath("ours.bin") + " " +
                             (local_->Path() / "openssh-got.bin").string() + "\nput " + original.string() +
                             " " + RemotePath("openssh.bin") + "\n"),
              0);
    EXPECT_EQ(Sha256Sum(local_->Path() / "openssh-got.bin"), expected);
    client_.DownloadFile(RemotePath("openssh.bin"), local_->Path() / "ours-got.bin",
                         TTransferMode::Overwrite);
    EXPECT_EQ(Sha256Sum(local_->Path() / "ours-got.bin"), expected);
}

// Zero bytes checks an empty file and one byte a single short block. 64 MiB + 7 leaves a 7-byte
// tail after any power-of-two block size.
INSTANTIATE_TEST_SUITE_P(Sizes, TransferSizeTest, testing::Values(0, 1, 64 * 1024 * 1024 + 7),
                         [](const auto &info) { return std::to_string(info.param) + "Bytes"; });

TEST_F(TransferTest, ProgressRunsFromZeroToTheTotal)
{
    // With 1 MiB blocks this is 10 full blocks and a final 3-byte one.
    const std::string content = PatternBytes(10 * 1024 * 1024 + 3);
    PutServerFile("file.bin", content);
    client_.DownloadBlockSize = 1024 * 1024;
    RecordProgress();
    client_.Open();
    client_.DownloadFile(RemotePath("file.bin"), local_->Path() / "got.bin", TTransferMode::Overwrite);
    ASSERT_GE(progress_.size(), 2u);
    // The first call reports position 0 before any data arrives, and the last reports the full
    // size.
    EXPECT_EQ(progress_.front(), std::make_pair(std::uint64_t(content.size()), std::uint64_t(0)));
    EXPECT_EQ(progress_.back(), std::make_pair(std::uint64_t(content.size()), std::uint64_t(content.size())));
    // Pairs sort by total first. Since total stays the same, this checks that current never goes
    // backwards.
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
}

TEST_F(TransferTest, OverwritingReplacesALongerFileOnEitherSide)
{
    PutServerFile("short.txt", "new");
    WriteWholeFile(local_->Path() / "long.txt", "a much longer old text");
    client_.Open();
    // "new" is shorter than the old text, so any leftover tail would show that the local file was
    // not truncated.
    client_.DownloadFile(RemotePath("short.txt"), local_->Path() / "long.txt", TTransferMode::Overwrite);
    EXPECT_EQ(ReadWholeFile(local_->Path() / "long.txt"), "new");

    PutServerFile("long.txt", "a much longer old text");
    WriteWholeFile(local_->Path() / "short.txt", "new");
    client_.UploadFile(local_->Path() / "short.txt", RemotePath("long.txt"), TTransferMode::Overwrite);
    EXPECT_EQ(ReadWholeFile(ServerSide("long.txt")), "new");
}

TEST_F(TransferTest, ResumedDownloadGoesOnFromTheLocalSize)
{
    const std::string content = PatternBytes(3 * 1024 * 1024 + 11);
    PutServerFile("file.bin", content);
    // The local file holds the first 1234567 bytes, so the download should resume at exactly that
    // offset.
    WriteWholeFile(local_->Path() / "got.bin", content.substr(0, 1234567));
    RecordProgress();
    client_.Open();
    client_.DownloadFile(RemotePath("file.bin"), local_->Path() / "got.bin", TTransferMode::Resume);
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front().second, 1234567u);
    EXPECT_EQ(ReadWholeFile(local_->Path() / "got.bin"), content);
}

TEST_F(TransferTest, ResumedUploadGoesOnFromTheRemoteSize)
{
    const std::string content = PatternBytes(3 * 1024 * 1024 + 11);
    WriteWholeFile(local_->Path() / "up.bin", content);
    // The server holds the first 2345678 bytes, and the resumed upload must start from that remote
    // size.
    PutServerFile("up.bin", content.substr(0, 2345678));
    RecordProgress();
    client_.Open();
    client_.UploadFile(local_->Path() / "up.bin", RemotePath("up.bin"), TTransferMode::Resume);
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front().second, 2345678u);
    EXPECT_EQ(ReadWholeFile(ServerSide("up.bin")), content);

    // Resuming a file that is not there yet sends all of it.
    client_.UploadFile(local_->Path() / "up.bin", RemotePath("fresh.bin"), TTransferMode::Resume);
    // With no remote file, the resume offset is 0 and the whole file is sent.
    EXPECT_EQ(ReadWholeFile(ServerSide("fresh.bin")), content);
}

TEST_F(TransferTest, SpeedLimitedAndUncompressedTransfersKeepTheBytes)
{
    const std::string content = PatternBytes(300 * 1024);
    WriteWholeFile(local_->Path() / "up.bin", content);
    // The same round trip runs with zlib offered and without it, each under both speed limits.
    for (const bool zlib : {true, false}) {
        client_.IncomingSpeedLimit = 4096;
        client_.OutgoingSpeedLimit = 4096;
        client_.OfferZlibCompression = zlib;
        client_.Open();
        client_.UploadFile(local_->Path() / "up.bin", RemotePath("up.bin"), TTransferMode::Overwrite);
        client_.DownloadFile(RemotePath("up.bin"), local_->Path() / "got.bin", TTransferMode::Overwrite);
        EXPECT_EQ(ReadWholeFile(local_->Path() / "got.bin"), content) << "zlib " << zlib;
    }
}

TEST_F(TransferTest, CancelFromTheProgressHandlerIsACancelAndClosesTheConnection)
{
    PutServerFile("file.bin", PatternBytes(8 * 1024 * 1024));
    client_.DownloadBlockSize = 1024 * 1024;
    // The first progress call reports 0 and so does not cancel. The first call after data has
    // arrived sets cancel.
    client_.OnProgress = [](std::uint64_t, std::uint64_t current, bool &cancel) { cancel = current > 0; };
    client_.Open();
    try {
        client_.DownloadFile(RemotePath("file.bin"), local_->Path() / "got.bin", TTransferMode::Overwrite);
        FAIL() << "the download was not cancelled";
    } catch (const ESftpError &error) {
        EXPECT_EQ(error.Failure(), TSftpFailure::Cancelled);
    }
    EXPECT_FALSE(client_.Active());
    // The cancel leaves a partial local file, shorter than the full 8 MiB.
    EXPECT_LT(std::filesystem::file_size(local_->Path() / "got.bin"), 8u * 1024 * 1024);
}

} // namespace
} // namespace talvo
