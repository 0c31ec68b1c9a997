// Downloads and uploads through the session: sizes from 0 bytes up, cross-checked
// with OpenSSH's sftp; resumes after a cut connection; the size checks; local
// failures; a stop request that ends a blocked transfer at once, and a transfer
// that the progress handler cancels, which ends as stopped too.

#include "sftp_tool_test_support.h"

#include "session/sftp_result.h"

#include "sftp/stop_signal.h"
#include "tcp_relay.h"

#include <cstdlib>
#include <functional>
#include <future>
#include <span>

namespace talvo {
namespace {

using testing_support::CatalogueLine;
using testing_support::LogDump;
using testing_support::Logged;
using testing_support::PatternBytes;
using testing_support::ReadWholeFile;
using testing_support::Sha256Sum;
using testing_support::TTcpRelay;
using testing_support::TToolTest;
using testing_support::WriteWholeFile;

// The large size of the normal run; TALVO_LARGE_TRANSFER_MIB asks for another (300 for the full check).
std::size_t LargeSize()
{
    const char *mib = std::getenv("TALVO_LARGE_TRANSFER_MIB");
    return std::size_t(mib ? std::atoi(mib) : 24) * 1024 * 1024;
}

class ToolTransferTest : public TToolTest {
protected:
    // One transfer: its result, and the one log line it adds.
    struct TCase {
        const char *name;
        std::function<int()> run;
        int result;
        QString line;
    };

    static void ExpectResultsAndLines(const TSFTPTool &tool, std::span<const TCase> cases)
    {
        for (const TCase &c : cases) {
            const int before = int(tool.LogLines().size());
            EXPECT_EQ(c.run(), c.result) << c.name << "\n" << LogDump(tool).toStdString();
            const QStringList added = tool.LogLines().mid(before);
            ASSERT_EQ(added.size(), 1) << c.name << "\n" << added.join(u'\n').toStdString();
            EXPECT_TRUE(added[0].endsWith(QStringLiteral(" - ") + c.line))
                << c.name << "\n"
                << added[0].toStdString() << "\nexpected\n"
                << c.line.toStdString();
        }
    }

    QString Remote(const std::string &name) const { return QString::fromStdString(RemotePath(name)); }

    // The listed entry of a name in this test's remote folder.
    TElSftpFileInfo Listed(TSFTPTool &tool, const std::string &name)
    {
        EXPECT_EQ(tool.ChangeAbsDir(Remote("")), srOk);
        EXPECT_EQ(tool.ListFiles({}, false), srOk);
        for (const auto &entry : tool.Listing)
            if (entry.Name == name)
                return entry;
        ADD_FAILURE() << name << " is not listed";
        return {};
    }
};

TEST_F(ToolTransferTest, SizesFromNothingToLargeMatchOpenSsh)
{
    auto tool = ConnectedTool();
    for (const std::size_t size : {std::size_t(0), std::size_t(1), LargeSize()}) {
        const std::string name = "f" + std::to_string(size) + ".bin";
        const auto source = local_->Path() / ("up-" + name);
        WriteWholeFile(source, PatternBytes(size, unsigned(size)));
        ASSERT_EQ(tool->UploadFile(source, Remote(name)), srOk) << LogDump(*tool).toStdString();
        EXPECT_EQ(Sha256Sum(ServerSide(name)), Sha256Sum(source)) << size;

        const auto target = local_->Path() / ("down-" + name);
        ASSERT_EQ(tool->DownloadFile(target, Listed(*tool, name)), srOk) << LogDump(*tool).toStdString();
        EXPECT_EQ(Sha256Sum(target), Sha256Sum(source)) << size;

        const auto byOpenSsh = local_->Path() / ("openssh-" + name);
        ASSERT_EQ(RunOpenSshSftp("get " + RemotePath(name) + " " + byOpenSsh.string() + "\n"), 0);
        EXPECT_EQ(Sha256Sum(byOpenSsh), Sha256Sum(target)) << size;
    }
}

constexpr std::size_t kCutFileSize = 8 * 1024 * 1024;
constexpr std::uint64_t kStallAfter = 2 * 1024 * 1024;

// The offsets a transfer reported, each with the length of the log at the time:
// a reconnect adds log lines, so the first offset after them is where the
// resumed run began.
struct TProgressTrace {
    std::vector<std::pair<qsizetype, std::uint64_t>> reports;
    // The offset reported when the connection was cut: bytes written locally on a
    // download, acknowledged by the server on an upload.
    std::uint64_t cutAt = 0;

    std::optional<std::uint64_t> ResumedAt() const
    {
        for (const auto &[logLength, current] : reports)
            if (logLength != reports.front().first)
                return current;
        return std::nullopt;
    }
};

class ToolResumeTest : public ToolTransferTest {
protected:
    // A session through a relay that cuts its first connection as soon as the
    // transfer has reported its first bytes done: a partial copy then exists
    // whatever the timing of the reads, so the resumed run must start after it.
    std::unique_ptr<TSFTPTool> ThroughCuttingRelay(TTcpRelay &relay, TProgressTrace &trace)
    {
        auto settings = DirectSettings();
        settings.port = relay.Port();
        auto tool = MakeTool(settings);
        tool->OnProgress = [&trace, &relay, session = tool.get()](std::uint64_t, std::uint64_t current, bool &) {
            trace.reports.emplace_back(session->LogLines().size(), current);
            if (current > 0 && trace.cutAt == 0) {
                trace.cutAt = current;
                relay.FaultNow();
            }
        };
        EXPECT_EQ(tool->Connect(), srOk);
        return tool;
    }

    void ExpectResumedAfterTheCut(const TProgressTrace &trace)
    {
        const auto resumedAt = trace.ResumedAt();
        ASSERT_TRUE(resumedAt.has_value()) << "no reconnect";
        EXPECT_GT(trace.cutAt, 0u);
        EXPECT_GE(*resumedAt, trace.cutAt);
        EXPECT_LT(*resumedAt, kCutFileSize);
    }
};

TEST_F(ToolResumeTest, ADownloadCutMidwayResumesAtThePartialLocalSize)
{
    const std::string content = PatternBytes(kCutFileSize);
    PutServerFile("file.bin", content);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, TTcpRelay::kOnRequestOnly);
    TProgressTrace trace;
    auto tool = ThroughCuttingRelay(relay, trace);
    const TElSftpFileInfo item = Listed(*tool, "file.bin");
    const auto target = local_->Path() / "got.bin";
    ASSERT_EQ(tool->DownloadFile(target, item), srOk) << LogDump(*tool).toStdString();
    EXPECT_EQ(ReadWholeFile(target), content);
    ExpectResumedAfterTheCut(trace);
    EXPECT_TRUE(LogDump(*tool).contains(CatalogueLine("strsSFTP_PbConnexion", {""}).chopped(1)));
}

TEST_F(ToolResumeTest, AnUploadCutMidwayResumesAtThePartialRemoteSize)
{
    const std::string content = PatternBytes(kCutFileSize);
    const auto source = local_->Path() / "up.bin";
    WriteWholeFile(source, content);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, TTcpRelay::kOnRequestOnly);
    TProgressTrace trace;
    auto tool = ThroughCuttingRelay(relay, trace);
    ASSERT_EQ(tool->UploadFile(source, Remote("up.bin")), srOk) << LogDump(*tool).toStdString();
    EXPECT_EQ(ReadWholeFile(ServerSide("up.bin")), content);
    ExpectResumedAfterTheCut(trace);
}

TEST_F(ToolTransferTest, AnUploadWhoseSizeDiffersGivesSixteen)
{
    auto tool = MakeTool(DirectSettings());
    const auto source = local_->Path() / "up.bin";
    WriteWholeFile(source, PatternBytes(4096));
    // Once every byte is sent, the local file shrinks: the sizes no longer agree.
    tool->OnProgress = [&](std::uint64_t total, std::uint64_t current, bool &) {
        if (total > 0 && current == total)
            std::filesystem::resize_file(source, 10);
    };
    ASSERT_EQ(tool->Connect(), srOk);
    EXPECT_EQ(tool->UploadFile(source, Remote("up.bin"), QStringLiteral("shown")), srSizeMismatch);
    // The remote file holds every byte sent; the local one shrank to 10.
    EXPECT_TRUE(Logged(*tool, CatalogueLine("strs_SFTP_Taille", {Remote("up.bin"), "4096", "10"})))
        << LogDump(*tool).toStdString();
}

TEST_F(ToolTransferTest, AnUploadWhoseRemoteAttributesCannotBeReadGivesThree)
{
    auto tool = MakeTool(DirectSettings());
    const auto source = local_->Path() / "up.bin";
    WriteWholeFile(source, PatternBytes(4096));
    tool->OnProgress = [&](std::uint64_t total, std::uint64_t current, bool &) {
        if (total > 0 && current == total)
            std::filesystem::remove(ServerSide("up.bin"));
    };
    ASSERT_EQ(tool->Connect(), srOk);
    EXPECT_EQ(tool->UploadFile(source, Remote("up.bin")), srVerifyFailed);
    EXPECT_TRUE(Logged(*tool, CatalogueLine("strsSFTP_ErreurCode", {"3", Remote("up.bin")})))
        << LogDump(*tool).toStdString();
}

// A session fetching one file after another gets a handler for each after it
// has logged in.
TEST_F(ToolTransferTest, AProgressHandlerSetAfterConnectSeesTheDownload)
{
    const std::string content = PatternBytes(256 * 1024);
    PutServerFile("file.bin", content);
    auto tool = ConnectedTool();
    const TElSftpFileInfo item = Listed(*tool, "file.bin");
    std::uint64_t last = 0;
    tool->OnProgress = [&last](std::uint64_t, std::uint64_t current, bool &) { last = current; };
    ASSERT_EQ(tool->DownloadFile(local_->Path() / "got.bin", item), srOk) << LogDump(*tool).toStdString();
    EXPECT_EQ(last, content.size());
}

TEST_F(ToolTransferTest, ADownloadOfAnotherSizeThanListedGivesSixteen)
{
    PutServerFile("file.bin", "four");
    auto tool = ConnectedTool();
    TElSftpFileInfo item = Listed(*tool, "file.bin");
    item.Attributes.Size = 5;
    EXPECT_EQ(tool->DownloadFile(local_->Path() / "got.bin", item), srSizeMismatch);
    EXPECT_TRUE(Logged(*tool, CatalogueLine("strsSFTP_TailleRecue", {Remote("file.bin"), "4", "5"})))
        << LogDump(*tool).toStdString();
}

TEST_F(ToolTransferTest, TransferFailuresGiveTheirRowsResultAndLogLine)
{
    PutServerFile("file.bin", "data");
    PutServerFolder("folder");
    std::filesystem::create_directory(ServerSide("locked")); // root's: the account cannot write there
    const auto source = local_->Path() / "up.bin";
    WriteWholeFile(source, "data");
    auto tool = ConnectedTool();
    const TElSftpFileInfo file = Listed(*tool, "file.bin");
    const TElSftpFileInfo folder = Listed(*tool, "folder");
    TElSftpFileInfo missing = file;
    missing.Name = "none.bin";
    const QString missingLocal = QString::fromStdString((local_->Path() / "none").string());

    const TCase cases[] = {
        {"download of a folder", [&] { return tool->DownloadFile(local_->Path() / "x", folder); }, srError,
         CatalogueLine("strsSFTP_DownloadFicRep", {Remote("folder")})},
        {"download of a missing file", [&] { return tool->DownloadFile(local_->Path() / "x", missing); },
         srNotFound, CatalogueLine("strsSFTP_DownloadInexistant", {Remote("none.bin")})},
        {"download into a missing local folder",
         [&] { return tool->DownloadFile(local_->Path() / "none" / "x", file); }, srLocalFolderMissing,
         CatalogueLine("strsSFTP_DownloadDossierAbsent", {Remote("file.bin"), missingLocal})},
        {"download onto a local folder", [&] { return tool->DownloadFile(local_->Path(), file); }, srError,
         CatalogueLine("strsSFTp_DownloadNonGere", {"local path is a folder", Remote("file.bin")})},
        {"upload where writing is denied",
         [&] { return tool->UploadFile(source, Remote("locked/up.bin"), QStringLiteral("up.bin")); },
         srDenied, CatalogueLine("strsSFTP_UploadEcriture", {Remote("locked/up.bin") + " [up.bin]"})},
        {"upload into a missing folder", [&] { return tool->UploadFile(source, Remote("none/up.bin")); },
         srNotFound, CatalogueLine("strsSFTP_UploadExistePas", {Remote("none/up.bin")})},
        {"upload of a missing local file",
         [&] { return tool->UploadFile(local_->Path() / "none.bin", Remote("up.bin")); }, srError,
         CatalogueLine("strsSFTP_UploadNonGere", {"local file or folder missing", Remote("up.bin")})},
    };
    ExpectResultsAndLines(*tool, cases);
}

// The time-out is a minute: only the stop request can end the transfer before it.
TEST_F(ToolTransferTest, AStopRequestEndsABlockedTransferAtOnce)
{
    PutServerFile("file.bin", PatternBytes(kCutFileSize));
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Stall, kStallAfter);
    auto settings = DirectSettings();
    settings.port = relay.Port();
    TStopSignal stop;
    auto tool = MakeTool(settings, &stop);
    ASSERT_EQ(tool->Connect(), srOk);
    const TElSftpFileInfo item = Listed(*tool, "file.bin");
    auto download =
        std::async(std::launch::async, [&] { return tool->DownloadFile(local_->Path() / "got.bin", item); });
    relay.Faulted().wait();
    stop.Request();
    EXPECT_EQ(download.get(), srStopped);
    EXPECT_TRUE(Logged(*tool, CatalogueLine("strsSFTP_Arret"))) << LogDump(*tool).toStdString();
}

// The worker's handler cancels on the user's stop request, which the
// session's own stop signal does not know of: still a stop, not an error. The
// cancel closes the connection, so each transfer has a session of its own.
TEST_F(ToolTransferTest, ATransferCancelledByTheProgressHandlerEndsAsStopped)
{
    PutServerFile("file.bin", PatternBytes(kCutFileSize));
    const auto source = local_->Path() / "up.bin";
    WriteWholeFile(source, PatternBytes(kCutFileSize, 3));
    const struct {
        const char *name;
        std::function<int(TSFTPTool &)> run;
    } transfers[] = {
        {"download",
         [&](TSFTPTool &tool) { return tool.DownloadFile(local_->Path() / "got.bin", Listed(tool, "file.bin")); }},
        {"upload", [&](TSFTPTool &tool) { return tool.UploadFile(source, Remote("up.bin")); }},
    };
    for (const auto &transfer : transfers) {
        auto tool = MakeTool(DirectSettings());
        tool->OnProgress = [](std::uint64_t, std::uint64_t current, bool &cancel) { cancel = current > 0; };
        ASSERT_EQ(tool->Connect(), srOk);
        const TCase stopped{transfer.name, [&] { return transfer.run(*tool); }, srStopped,
                            CatalogueLine("strsSFTP_Arret")};
        ExpectResultsAndLines(*tool, {&stopped, 1});
    }
}

} // namespace
} // namespace talvo
