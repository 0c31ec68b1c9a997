// A restore that does not complete never replaces or truncates the user's
// existing copy: a connection cut for good mid-file, a stop mid-file. A cut
// that the session can resume restores the whole file.

#include "restore_fixture.h"

#include "session/sftp_result.h"
#include "tcp_relay.h"

#include "qstring_printer.h"

#include <QDir>

#include <atomic>
#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

constexpr std::size_t kFileSize = 4 * 1024 * 1024;
constexpr std::uint64_t kCutAfter = 1024 * 1024;

class TInterruptedTest : public TRestoreJobTest {
protected:
    // A plain copy and a sealed file, both already in the destination.
    void PutFiles()
    {
        PutFile(folder_ + "/DATET40E65AE983BEC475-big.bin.fic", PatternBytes(kFileSize, 1));
        PutSealed(folder_ + "/DATET40E65AE983BEC475-sealed.bin.bkp", PatternBytes(kFileSize, 2));
        WriteLocal("big.bin", "the user's copy");
        WriteLocal("sealed.bin", "the user's sealed copy");
        window_.QueueOverwrite(TOverwriteAnswer::OuiPourTous);
    }

    void ExpectUntouched()
    {
        EXPECT_EQ(ReadLocal("big.bin"), "the user's copy");
        EXPECT_EQ(ReadLocal("sealed.bin"), "the user's sealed copy");
        EXPECT_EQ(QDir(Dest()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
            << "no partial file beside them";
    }

    const QStringList selection_ = {QStringLiteral("DATET40E65AE983BEC475-big.bin.fic"),
                                    QStringLiteral("DATET40E65AE983BEC475-sealed.bin.bkp")};
};

TEST_F(TInterruptedTest, AConnectionCutForGoodLeavesTheExistingFilesUntouched)
{
    PutFiles();
    // The second relay lets the first connection through and refuses every
    // later one, so the session cannot reconnect after the cut.
    auto connections = std::make_shared<std::atomic<int>>(0);
    const std::uint16_t sshd = servers_->sftpPort;
    const TTcpRelay gate([connections, sshd](int) -> std::optional<std::uint16_t> {
        return connections->fetch_add(1) == 0 ? std::optional<std::uint16_t>(sshd) : std::nullopt;
    });
    const TTcpRelay cutting(gate.Port(), TTcpRelay::TFault::Cut, kCutAfter);
    Connect(kRightPin, cutting.Port());
    const int result = Restore(folder_, selection_);
    EXPECT_NE(result, srOk) << "a download error of a selected file fails the job";
    ExpectUntouched();
    EXPECT_TRUE(context_->RestoreHadErrors);
}

TEST_F(TInterruptedTest, AStopMidFileLeavesTheExistingFilesUntouched)
{
    PutFiles();
    window_.OnProgress = [this](const TProgressView &view) {
        if (view.PercentRounded > 0)
            control_.RequestStop();
    };
    Connect();
    EXPECT_NE(Restore(folder_, selection_), srOk) << "a stopped download is no success";
    ExpectUntouched();
    EXPECT_TRUE(control_.StopSeen());
}

TEST_F(TInterruptedTest, ACutThatTheSessionResumesRestoresTheWholeFile)
{
    PutFiles();
    const TTcpRelay cutting(servers_->sftpPort, TTcpRelay::TFault::Cut, kCutAfter);
    Connect(kRightPin, cutting.Port());
    EXPECT_EQ(Restore(folder_, selection_), srOk) << LogDump(*tool_).toStdString();
    EXPECT_EQ(ReadLocal("big.bin"), PatternBytes(kFileSize, 1));
    EXPECT_EQ(ReadLocal("sealed.bin"), PatternBytes(kFileSize, 2));
}

// Names no SFTP server on Linux can list ("/", NUL) reach the restore only
// through a scripted listing; they are refused before anything is fetched.
TEST_F(TRestoreJobTest, NamesNoServerCanHoldAreRefusedBeforeAnyDownload)
{
    Connect();
    const std::string names[] = {
        "DATET40E65AE983BEC475-a/../../x.txt.fic",
        std::string("DATET40E65AE983BEC475-nul") + '\0' + "x.txt.fic",
        "DATET40E65AE983BEC475-.fic",
        "DATET40E65AE983BEC475-..fic",
    };
    QStringList Log;
    for (const std::string &name : names) {
        TElSftpFileInfo item;
        item.Name = name;
        item.Attributes.Size = 3;
        EXPECT_EQ(DownloadAndDecode(*context_, item, Dest(), Log), rrDecodeFailed) << name;
    }
    EXPECT_EQ(Log.filter(QStringLiteral("Erreur de restauration: ")).size(), 4)
        << Log.join(u'\n').toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest"));
    EXPECT_TRUE(context_->RestoreHadErrors);
}

} // namespace
} // namespace talvo::testing_support
