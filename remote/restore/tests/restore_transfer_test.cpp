// A restore that does not complete never replaces or truncates the user's
// existing copy: a connection cut for good mid-file, a stop mid-file (which
// ends the job as stopped, not failed). A cut that the session can resume
// restores the whole file. Names: those no server holds are refused, the
// longest it holds are restored.

#include "restore_fixture.h"

#include "session/sftp_result.h"
#include "tcp_relay.h"

#include "qstring_printer.h"

#include <QDir>

#include <atomic>
#include <iterator>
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
    EXPECT_EQ(Restore(folder_, selection_), srOk) << "a stop ends the job as stopped, not failed";
    ExpectUntouched();
    EXPECT_TRUE(control_.StopSeen());
    EXPECT_FALSE(context_->RestoreHadErrors) << "a stopped file is no error of that file";
    const QString log = SavedLog();
    EXPECT_TRUE(log.contains(CatalogueLine("strsSFTP_Arret"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Erreur de restauration"))) << log.toStdString();
    EXPECT_EQ(tool_->GetCurrentDirSlash(), QStringLiteral("/votrecompte/") + QString::fromStdString(folder_) + u'/')
        << "the session is back in the selection's folder";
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

// Names no SFTP server on Linux can list ("/", NUL, over 255 bytes) reach the
// restore only through a scripted listing; they are refused before anything is
// fetched, as are clean names that could not be one local name.
TEST_F(TRestoreJobTest, NamesNoServerCanHoldAreRefusedBeforeAnyDownload)
{
    Connect();
    const std::string names[] = {
        "DATET40E65AE983BEC475-a/../../x.txt.fic",
        std::string("DATET40E65AE983BEC475-nul") + '\0' + "x.txt.fic",
        "DATET40E65AE983BEC475-.fic",
        "DATET40E65AE983BEC475-..fic",
        "DATET40E65AE983BEC475-" + std::string(300, 'e') + ".txt.fic", // neither name fits
        "DATET40E65AE983BEC475-" + std::string(230, 'e') + ".txt.fic", // 260 bytes, the clean name would fit
    };
    QStringList Log;
    for (const std::string &name : names) {
        TElSftpFileInfo item;
        item.Name = name;
        item.Attributes.Size = 3;
        EXPECT_EQ(DownloadAndDecode(*context_, item, Dest(), Log), rrDecodeFailed) << name;
    }
    EXPECT_EQ(Log.filter(QStringLiteral("Erreur de restauration: ")).size(), qsizetype(std::size(names)))
        << Log.join(u'\n').toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest"));
    EXPECT_TRUE(context_->RestoreHadErrors);
}

// The longest names a server holds are restored, their temporaries included:
// a plain copy and a sealed file under a dated name of 255 bytes, and a plain
// copy of 251 bytes without a date, whose clean name is 247 bytes.
TEST_F(TRestoreJobTest, TheLongestNamesAServerHoldsAreRestored)
{
    const std::string dated = "DATET40E65AE983BEC475-";
    const struct {
        std::string remote;
        std::string clean;
        bool sealed;
    } cases[] = {
        {dated + std::string(229, 'f') + ".fic", std::string(229, 'f'), false},
        {dated + std::string(229, 's') + ".bkp", std::string(229, 's'), true},
        {std::string(247, 'p') + ".fic", std::string(247, 'p'), false},
    };
    Connect();
    for (const auto &c : cases) {
        const std::string content = "contents of " + c.clean.substr(0, 1);
        c.sealed ? PutSealed(folder_ + "/" + c.remote, content) : PutFile(folder_ + "/" + c.remote, content);
        EXPECT_EQ(Restore(folder_, {QString::fromStdString(c.remote)}), srOk) << SavedLog().toStdString();
        EXPECT_EQ(ReadLocal(c.clean), content) << c.clean.substr(0, 1);
    }
    EXPECT_FALSE(context_->RestoreHadErrors) << SavedLog().toStdString();
}

} // namespace
} // namespace talvo::testing_support
