// The upload job's folder upload against OpenSSH's sftp, both talking to the
// same sshd on loopback about the same folder of 2,000 small files (4 to 64
// KiB) in the same run. Ours goes through UploadFolder as the job does: per
// file one attribute query for the dated name, the transfer as "upload.tmp",
// its size check and the rename. OpenSSH's batch makes the folder and puts
// every file. Each side connects, uploads and closes; the remote copies are
// removed between iterations, outside the timing. Needs root (the test peers
// create an account and a chroot).
//
// The session tool always offers zlib, as the program does; the files are
// incompressible, so the run with `sftp -C` (Arg 1) compares like with like and
// the run without (Arg 0) shows what compression costs.

#include "disk/upload_job.h"
#include "session/sftp_result.h"
#include "test_peers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

using namespace talvo;
using testing_support::TTestPeers;
using testing_support::TTestServers;

constexpr int kFiles = 2000;
constexpr std::size_t kMinSize = 4 * 1024;
constexpr std::size_t kMaxSize = 64 * 1024;

// The job's window: the benchmark watches nothing.
class TSilentWindow : public IBrowserWindow {
public:
    void EnableDeleteCommand() override {}
    void BeginViewUpdate() override {}
    void EndViewUpdate() override {}
    void ShowMessageBox(const QString &) override {}
    void ShowLogLine(const QString &) override {}
    void ShowProgressCaption(const QString &) override {}
    void ShowFileCount(int, int) override {}
    void RemoveDeletedTreeNodes(const QStringList &) override {}
    void AddUploadedFolderNode(const QString &, const QString &) override {}
    void BrowserJobDone(const TJobDone &) override {}
    void ShowProgress(const TProgressView &) override {}
    void ConfirmOverwrite(const QString &, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>>) override {}
    void ShowPinError(std::shared_ptr<TAnswerSlot<int>>) override {}
    void AskNewPin(const QString &, std::shared_ptr<TAnswerSlot<QString>>) override {}
};

// The peers, the local folder and the remote target, made once.
class TWorld {
public:
    TWorld()
    {
        char pattern[] = "/tmp/talvo-bench-upload.XXXXXX";
        local_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(Folder());
        std::mt19937_64 generator(7);
        std::uniform_int_distribution<std::size_t> size(kMinSize, kMaxSize);
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(size(generator), '\0');
            for (char &c : bytes)
                c = char(generator());
            std::ofstream(Folder() / ("file" + std::to_string(i) + ".dat"), std::ios::binary) << bytes;
        }
        for (const char *name : {"_share", "_share/bench", "_share/bench/ours", "_share/bench/openssh"}) {
            std::filesystem::create_directories(Chroot() / "votrecompte" / name);
            testing_support::GiveToAccount(Servers(), Chroot() / "votrecompte" / name);
        }
    }
    ~TWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(local_, ignored);
    }

    const TTestServers &Servers() const { return peers_.Servers(); }
    std::filesystem::path Chroot() const { return Servers().chroot; }
    std::filesystem::path Folder() const { return local_ / "photos"; }
    const std::filesystem::path &Local() const { return local_; }

    TSessionContext Session() const
    {
        TSessionSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.login = QString::fromStdString(Servers().user);
        settings.password = QString::fromStdString(Servers().password);
        settings.port = Servers().sftpPort;
        settings.attemptsMax = 1;
        TSessionContext context;
        context.settings = settings;
        context.knownHostsFile = local_ / "known_hosts";
        return context;
    }

    std::string OpenSshBatch() const
    {
        std::string batch = "mkdir /votrecompte/_share/bench/openssh/photos\n";
        for (const auto &entry : std::filesystem::directory_iterator(Folder()))
            batch += "put " + entry.path().string() + " /votrecompte/_share/bench/openssh/photos/" +
                     entry.path().filename().string() + "\n";
        return batch;
    }

    void RemoveCopies() const
    {
        for (const char *side : {"ours", "openssh"})
            std::filesystem::remove_all(Chroot() / "votrecompte" / "_share" / "bench" / side / "photos");
    }

    std::size_t CopiesOf(const char *side) const
    {
        const auto folder = Chroot() / "votrecompte" / "_share" / "bench" / side / "photos";
        if (!std::filesystem::exists(folder))
            return 0;
        return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

private:
    TTestPeers peers_;
    std::filesystem::path local_;
};

const TWorld *World()
{
    static const std::unique_ptr<TWorld> world = ::geteuid() == 0 ? std::make_unique<TWorld>() : nullptr;
    return world.get();
}

// Connects a session and uploads the folder through the job's UploadFolder.
int UploadOurs()
{
    TSessionContext session = World()->Session();
    TSFTPTool tool(
        nullptr, [](const QString &) { return QString(); }, session);
    if (tool.Connect() != srOk || tool.ChangeAbsDir(QStringLiteral("/votrecompte/_share/bench/ours")) != srOk)
        return srCannotConnect;
    TSilentWindow window;
    TJobControl control;
    TDateFilterBoard dateFilter;
    TJobContext job(TJobSetup{tool, window, control, dateFilter, {}, {}, session, {}});
    QStringList log;
    return UploadFolder(job, World()->Folder(), log);
}

void UploadFolder2000(benchmark::State &state)
{
    if (!World()) {
        state.SkipWithError("needs root: the test peers create an account and a chroot");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0;
    double openSshSeconds = 0;
    for (auto _ : state) {
        World()->RemoveCopies();
        const auto start = Clock::now();
        const int result = UploadOurs();
        const auto middle = Clock::now();
        const int openSsh = testing_support::RunOpenSshSftp(World()->Servers(), World()->Local(),
                                                            World()->OpenSshBatch(), state.range(0) != 0);
        const auto end = Clock::now();
        if (result != srOk || openSsh != 0 || World()->CopiesOf("ours") != kFiles ||
            World()->CopiesOf("openssh") != kFiles) {
            state.SkipWithError("an upload failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(middle - start).count();
        state.SetIterationTime(seconds);
        oursSeconds += seconds;
        openSshSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double files = double(state.iterations()) * kFiles;
    state.counters["ours_files/s"] = files / oursSeconds;
    state.counters["openssh_files/s"] = files / openSshSeconds;
    state.counters["ratio"] = openSshSeconds / oursSeconds;
}

BENCHMARK(UploadFolder2000)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
