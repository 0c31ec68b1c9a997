// The upload job through the worker against the test sshd: dated names with
// the file's bytes, files already there, folders rebuilt, targets outside the
// online disk, entries that are never sent, a session that is not ready, and a
// transfer cut midway.

#include "disk_job_fixture.h"

#include "disk/upload_job.h"
#include "disk/upload_name.h"
#include "session/sftp_result.h"

#include "qstring_printer.h"
#include "tcp_relay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing_support::PatternBytes;
using testing_support::ReadWholeFile;
using testing_support::TDiskJobTest;
using testing_support::TTcpRelay;
using testing_support::WriteWholeFile;

class UploadJob : public TDiskJobTest {
protected:
    // Local files live under "drop" in the local_ folder, apart from the server's share.
    std::filesystem::path Local(const std::string &name) const { return local_->Path() / "drop" / name; }
    std::filesystem::path PutLocalFile(const std::string &name, const std::string &content) const
    {
        // Parent folders are made first so nested names such as "album/one/b.txt" can be written.
        std::filesystem::create_directories(Local(name).parent_path());
        WriteWholeFile(Local(name), content);
        return Local(name);
    }
    // Shown is how a local path appears in the dropped list and in log lines: its native string.
    static QString Shown(const std::filesystem::path &path) { return QString::fromStdString(path.string()); }
    std::string DatedName(const std::filesystem::path &path) const
    {
        // The expected server name depends on the local file's last write time, so it is computed
        // from the same file after it is written.
        return DatedUploadName(path).toStdString();
    }
    // Drops the paths on the target and waits for the completion step.
    bool Drop(const QString &target, const std::vector<std::filesystem::path> &paths)
    {
        QStringList dropped;
        for (const auto &path : paths)
            dropped += Shown(path);
        // The request carries jobUpload, the remote target and the dropped paths, and Run waits
        // for the job's completion step.
        return Run(TJobRequest{jobUpload, target, {}, dropped});
    }
    // Each element is the argument of one ShowLogLine call recorded by the scripted window.
    QStringList LogLines() const { return window_.CallsOf(QStringLiteral("ShowLogLine")); }
    // The names in a folder on the server's disk, sorted.
    static std::vector<std::string> NamesIn(const std::filesystem::path &folder)
    {
        std::vector<std::string> names;
        // directory_iterator yields no set order, so the names are sorted before comparing.
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(UploadJob, AFileArrivesUnderItsDatedNameAndASecondDropSendsNothing)
{
    // 100 KiB of patterned bytes, so the content check covers more than a few bytes.
    const std::string content = PatternBytes(100 * 1024);
    const auto file = PutLocalFile("rapport.doc", content);
    StartDiskWorker();

    ASSERT_TRUE(Drop(Share(), {file}));

    EXPECT_EQ(NamesIn(ShareSide()), std::vector<std::string>{DatedName(file)});
    EXPECT_EQ(ReadWholeFile(ShareSide(DatedName(file))), content);
    // One log line: the catalogue text followed by the local path.
    EXPECT_EQ(LogLines(), QStringList{Line("strsSauvegardeDe") + Shown(file)});
    EXPECT_FALSE(worker_->JobFailed());

    // The server file's write time and the progress count taken here show that the second drop
    // neither transfers nor rewrites the file.
    const auto before = std::filesystem::last_write_time(ShareSide(DatedName(file)));
    const qsizetype progressBefore = window_.CallsOf(QStringLiteral("ShowProgress")).size();
    ASSERT_TRUE(Drop(Share(), {file}));

    // The same file with an unchanged write time gets the same dated name, so the second drop only
    // logs that it exists already.
    EXPECT_EQ(LogLines().last(), Line("strsExisteDeja") + Shown(file));
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowProgress")).size(), progressBefore) << "no transfer";
    EXPECT_EQ(std::filesystem::last_write_time(ShareSide(DatedName(file))), before);
    EXPECT_EQ(NamesIn(ShareSide()), std::vector<std::string>{DatedName(file)});
}

TEST_F(UploadJob, AFolderIsRebuiltWithItsSubFoldersSideBySideAndTheNextItemGoesIntoTheTarget)
{
    const auto a = PutLocalFile("album/a.txt", "a");
    const auto b = PutLocalFile("album/one/b.txt", "bb");
    const auto c = PutLocalFile("album/two/c.txt", "ccc");
    const auto next = PutLocalFile("next.txt", "next");
    StartDiskWorker();

    ASSERT_TRUE(Drop(Share(), {Local("album"), next}));

    // "next.txt" lands in the target beside "album", not inside it; the dated name begins with
    // upper-case "DATET" and so sorts first.
    EXPECT_EQ(NamesIn(ShareSide()), (std::vector<std::string>{DatedName(next), "album"}));
    // The sub-folders are made side by side in "album", next to a.txt under its dated name.
    EXPECT_EQ(NamesIn(ShareSide("album")), (std::vector<std::string>{DatedName(a), "one", "two"}));
    EXPECT_EQ(ReadWholeFile(ShareSide("album/one/" + DatedName(b))), "bb");
    EXPECT_EQ(ReadWholeFile(ShareSide("album/two/" + DatedName(c))), "ccc");
    // A single tree node is added, for the dropped folder only, given as the target and the
    // folder's name joined by "|".
    EXPECT_EQ(window_.CallsOf(QStringLiteral("AddUploadedFolderNode")),
              QStringList{Share() + QStringLiteral("|album")});
    EXPECT_TRUE(window_.JobsDone().back().TreeAlreadyUpdated);
    // The job finishes with the share, with a trailing "/", as the current remote folder.
    EXPECT_EQ(window_.JobsDone().back().CurrentRemoteDir, Share() + u'/');
    // The count is shown before each file, so with four files it goes from "0/4" to "3/4" and
    // never shows "4/4".
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowFileCount")).first(), QStringLiteral("0/4"));
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowFileCount")).last(), QStringLiteral("3/4"));
    // One log line for each of the four files.
    EXPECT_EQ(LogLines().size(), 4);
}

struct TTargetCase {
    const char *name;
    const char *target; // "<test>" stands for the name of the test's folder beside the online disk
};

// The fixture and its parameters together, so each target case gets a fresh worker and test
// folder.
class UploadTarget : public UploadJob, public testing::WithParamInterface<TTargetCase> {};

TEST_P(UploadTarget, OutsideTheOnlineDiskIsRefused)
{
    const auto file = PutLocalFile("a.txt", "a");
    StartDiskWorker();
    QString target = QString::fromLatin1(GetParam().target);
    // "<test>" becomes the test's own folder name beside the online disk.
    target.replace(QStringLiteral("<test>"), QString::fromStdString(folder_));

    // A refused target still reaches the completion step, so Drop returns true.
    ASSERT_TRUE(Drop(target, {file}));

    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowMessageBox")),
              QStringList{Line("strsUploadInterdit", {QStringLiteral("\"Disque dur en ligne\"")})});
    // The refusal counts as a reported error of the job, not as a failed worker.
    EXPECT_TRUE(window_.JobsDone().back().ErrorReported);
    EXPECT_FALSE(worker_->JobFailed());
    // Nothing at all is written on the server side.
    EXPECT_TRUE(NamesIn(ServerSide("")).empty());
    EXPECT_TRUE(LogLines().isEmpty());
}

// Each case's name becomes its test's name suffix.
INSTANTIATE_TEST_SUITE_P(Targets, UploadTarget,
                         testing::Values(TTargetCase{"TheAccountRoot", "/votrecompte"},
                                         TTargetCase{"ABackupFolder", "/votrecompte/<test>"},
                                         TTargetCase{"AWayOutOfTheOnlineDisk",
                                                     "/votrecompte/_share/../<test>"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UploadJob, EntriesThatCannotBeSentAreLoggedWithTheirCodeAndTheRestGoes)
{
    const auto kept = PutLocalFile("mixed/kept.txt", "kept");
    // "outside.txt" lies beside "mixed", so the link below points out of the dropped folder.
    const auto outside = PutLocalFile("outside.txt", "secret");
    // A link would send what lies outside the dropped folder; a loop would
    // never end; a pipe would block the job; a Latin-1 name would change.
    std::filesystem::create_symlink(outside, Local("mixed/link.txt"));
    // "loop" points at "mixed" itself.
    std::filesystem::create_directory_symlink(Local("mixed"), Local("mixed/loop"));
    ASSERT_EQ(::mkfifo(Local("mixed/pipe").c_str(), 0600), 0);
    // The "\xe9" byte on its own is not UTF-8, which ServerCanTake refuses.
    const auto latin1 = PutLocalFile("mixed/caf\xe9.txt", "latin");
    StartDiskWorker();

    ASSERT_TRUE(Drop(Share(), {Local("mixed")}));

    EXPECT_EQ(NamesIn(ShareSide("mixed")), std::vector<std::string>{DatedName(kept)});
    // Each line for an entry not sent ends with " code=" and kNotSent.
    const QString code = QStringLiteral(" code=%1").arg(kNotSent);
    const QStringList lines = LogLines();
    for (const char *name : {"link.txt", "loop", "pipe"})
        EXPECT_TRUE(lines.contains(Line("strsPasSauv") + Shown(Local("mixed") / name) + code))
            << name << "\n"
            << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(Line("strsPasSauv") + Shown(latin1) + code))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(Line("strsSauvegardeDe") + Shown(kept)));
    // Five lines: four entries not sent and one sent; the total of 5 counts every entry that is
    // not a folder.
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowFileCount")).first(), QStringLiteral("0/5"));
}

TEST_F(UploadJob, AFolderTheServerDidNotMakeGetsNoTreeNode)
{
    PutLocalFile("album/a.txt", "a");
    // The account may no longer write in the target folder.
    ASSERT_EQ(::chown(ShareSide().c_str(), 0, 0), 0);
    StartDiskWorker();

    // The job is posted with StartJob and the test waits for the worker to end, since this failure
    // ends the connection rather than reaching a completion step.
    ASSERT_TRUE(worker_->StartJob(TJobRequest{jobUpload, Share(), {}, {Shown(Local("album"))}}));
    ASSERT_TRUE(WorkerEnds()) << "the failed upload ends the connection";

    EXPECT_TRUE(worker_->JobFailed());
    // The server made no folder, and no tree node was added for it.
    EXPECT_TRUE(NamesIn(ShareSide()).empty());
    EXPECT_TRUE(window_.CallsOf(QStringLiteral("AddUploadedFolderNode")).isEmpty());
}

// The window of a session whose connection drops before each file.
class TDroppingWindow : public testing_support::TScriptedWindow {
public:
    // It must be set before the first file, since calling an empty std::function throws.
    std::function<void()> BeforeEachFile;
    void ShowFileCount(int FilesDone, int FilesTotal) override
    {
        TScriptedWindow::ShowFileCount(FilesDone, FilesTotal);
        // The hook runs after the base class has recorded the count, so each count is kept before
        // the connection closes.
        BeforeEachFile();
    }
};

TEST_F(UploadJob, ASessionThatIsNotReadyFailsTheUpload)
{
    const auto first = PutLocalFile("first.txt", "1");
    const auto second = PutLocalFile("second.txt", "2");
    // Without working settings, the session cannot reopen a dropped connection.
    TSessionContext session;
    // Only a known hosts file is set, and no working settings.
    session.knownHostsFile = local_->Path() / "known_hosts";
    // The tool is built and opened directly, outside any worker, with a null first argument.
    TSFTPTool tool(nullptr, testing_support::FrenchLang(), session);
    Configure(tool.Client);
    tool.Client.Open();
    TDroppingWindow window;
    // The client is closed each time a file is about to start.
    window.BeforeEachFile = [&tool] { tool.Client.Close(); };
    TJobControl control;
    TJobContext job(
        TJobSetup{tool, window, control, dateFilter_, {}, testing_support::FrenchLang(), {}, {}, nullptr});
    job.DroppedFiles = {Shown(first), Shown(second)};

    // UploadDropped returns the not-ready result rather than going on.
    EXPECT_EQ(UploadDropped(job, Share()), srNotReady);

    // Only the first file is logged, with the not-ready code; the second file gets no line, so the
    // upload stops at this failure.
    EXPECT_EQ(window.CallsOf(QStringLiteral("ShowLogLine")),
              QStringList{Line("strsPasSauv") + Shown(first) + QStringLiteral(" code=%1").arg(srNotReady)});
    EXPECT_TRUE(NamesIn(ShareSide()).empty());
}

TEST_F(UploadJob, ATransferCutMidwayResumesAndIsRenamed)
{
    constexpr std::size_t kSize = 8 * 1024 * 1024;
    const std::string content = PatternBytes(kSize);
    const auto file = PutLocalFile("big.bin", content);
    // The worker's own connection is the relay's first: cut after 2 MiB.
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, 2 * 1024 * 1024);
    // The worker connects through the relay's port, with the correct stored password.
    StartDiskWorker({relay.Port(), false});

    ASSERT_TRUE(Drop(Share(), {file}));

    // A zero wait only checks that the cut has already happened.
    EXPECT_EQ(relay.Faulted().wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(worker_->JobFailed());
    // After resuming, only the dated name remains, holding the whole content, with no partial file
    // beside it.
    EXPECT_EQ(NamesIn(ShareSide()), std::vector<std::string>{DatedName(file)});
    EXPECT_EQ(ReadWholeFile(ShareSide(DatedName(file))), content);
    EXPECT_EQ(LogLines(), QStringList{Line("strsSauvegardeDe") + Shown(file)});
}

TEST_F(UploadJob, AStopMidFileEndsTheJobAsStoppedAndKeepsTheConnection)
{
    constexpr std::size_t kSize = 8 * 1024 * 1024;
    const auto first = PutLocalFile("first.bin", PatternBytes(kSize));
    const auto second = PutLocalFile("second.bin", "never sent");
    // The stop is requested as soon as the rounded percentage passes 0, during the 8 MiB first
    // file.
    window_.OnProgress = [this](const TProgressView &view) {
        if (view.PercentRounded > 0)
            worker_->RequestStop();
    };
    StartDiskWorker();

    ASSERT_TRUE(Drop(Share(), {first, second})) << "a stopped upload still reaches its completion step";

    EXPECT_FALSE(worker_->JobFailed());
    EXPECT_TRUE(window_.JobsDone().back().Stopped);
    const auto names = NamesIn(ShareSide());
    // Zero matches: the half-sent file never gets its dated name.
    EXPECT_EQ(std::count(names.begin(), names.end(), DatedName(first)), 0)
        << "an unfinished file keeps no dated name";
    EXPECT_EQ(std::count(names.begin(), names.end(), DatedName(second)), 0)
        << "nothing is sent after the stop";
    // The callback is cleared so that it no longer requests a stop once the job is over.
    window_.OnProgress = nullptr;
    EXPECT_TRUE(GoTo(Share())) << "the connection is still open";
}

} // namespace
} // namespace talvo
