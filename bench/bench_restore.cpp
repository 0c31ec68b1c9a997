// The restore job against the session tool's own raw download of the same files
// and against OpenSSH's `sftp -C -r`, all three from the same sshd on loopback,
// through the same delay relay, in the same iteration. Each folder holds sealed
// files made at set-up by the project's sealing code from a corpus of documents
// and programs: 200 files in the zlib modes (1, 2, 5 in turn), 1 GiB of plain
// data in all; smaller bzip2 (7, 8, 9) and PPM (3, 4, 6) folders of 64 MiB.
//
// The relay holds every chunk for half the round trip in each direction, as a
// real network does. The raw download's and the restore's times count from a
// session logged in at the account's root, as a user has it before choosing a
// restore; `sftp -C -r`'s includes its login. The restore's goals: at zero delay at least 0.85 of the raw
// download's throughput; at 20 ms at least 0.8 of its own zero-delay rate
// (restore_vs_0ms, from the zero-delay case of the same run) and twice
// `sftp -C -r`. A decode of the raw copies alone, without any transfer, shows
// where the restore's time goes; peak_MiB is the process's peak memory (the
// sealing at set-up and the relay run in child processes), restore_peak_MiB
// the restore's alone. Needs root (the test peers create
// an account and a chroot).
//
// Args: folder (0 zlib, 1 bzip2, 2 PPM), round trip in milliseconds.

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "datamodule/decode_sealed_file.h"
#include "restore/restore_job.h"
#include "scripted_window.h"
#include "sealedfile/tests/sealed_file_writer.h"
#include "session/sftp_result.h"
#include "support/loopback_peers.h"

#include "delay_relay.h"
#include "loopback_socket.h"

#include "mixed_corpus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <malloc.h>
#include <map>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace talvo;
using testing_support::TScriptedWindow;
using Clock = std::chrono::steady_clock;

constexpr char kPin[] = "Cle-Banc-d-Essai-4821";
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kSetUpThreads = 4;

struct TFolderKind {
    const char *name;
    std::vector<int> modes; // one per file, in turn
    int files;
    std::size_t plainSize; // of the whole folder
};

const TFolderKind kKinds[] = {
    {"zlib", {1, 2, 5}, 200, std::size_t(1) << 30},
    {"bzip2", {7, 8, 9}, 16, std::size_t(64) << 20},
    {"ppm", {3, 4, 6}, 16, std::size_t(64) << 20},
};

double PeakMemoryMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The peak since the last ResetPeakMemory, read from the process's status.
double PeakMemorySinceResetMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // kilobytes
    }
    return 0;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

ByteSpan AsBytes(const char *text)
{
    return {reinterpret_cast<const Byte *>(text), std::strlen(text)};
}

// File `index` of a folder: a slice of the corpus starting at its own offset.
Bytes PlainFile(std::size_t index, std::size_t size)
{
    const Bytes &corpus = bench::MixedCorpus();
    Bytes plain(size);
    std::size_t from = (index * 7919 * 4096) % corpus.size();
    for (std::size_t filled = 0; filled < size;) {
        const std::size_t piece = std::min(size - filled, corpus.size() - from);
        std::copy_n(corpus.begin() + std::ptrdiff_t(from), piece, plain.begin() + std::ptrdiff_t(filled));
        filled += piece;
        from = 0;
    }
    return plain;
}

std::string DatedName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "file%03d.bin.bkp", index);
    return "DATET" + DateToHex(46000.5 + index / 1440.0).toStdString() + "-" + name;
}

// The peers, the three folders on the server and a local scratch folder, made once.
class TWorld {
public:
    TWorld()
    {
        const auto start = Clock::now();
        MakeFoldersApart();
        peers_.GiveToAccount(remoteRoot_);
        setUpSeconds_ = SecondsSince(start);
        UpdateStrings(Language::Francais);
    }
    ~TWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(remoteRoot_, ignored);
    }

    const std::filesystem::path &Local() const { return peers_.Scratch(); }
    double SetUpSeconds() const { return setUpSeconds_; }
    std::uint64_t SealedBytes(const TFolderKind &kind) const
    {
        std::uint64_t total = 0;
        for (const auto &entry : std::filesystem::directory_iterator(remoteRoot_ / kind.name))
            total += entry.file_size();
        return total;
    }

    std::uint16_t SftpPort() const { return peers_.Servers().sftpPort; }
    TSessionContext SessionOn(std::uint16_t port) const { return peers_.SessionOn(port); }
    std::unique_ptr<TSFTPTool> ConnectedTool(const TStopSignal *stop, std::uint16_t port) const
    {
        return peers_.Connect(stop, Lang(), port);
    }

    int OpenSshGet(const TFolderKind &kind, const std::filesystem::path &into, std::uint16_t port) const
    {
        return testing_support::RunOpenSshSftp(peers_.Servers(), peers_.Scratch(),
                                               "get -r /votrecompte/restorebench/" + std::string(kind.name) +
                                                   " " + into.string() + "\n",
                                               true, port);
    }

    static TLangLookup Lang()
    {
        return [](const QString &key) { return MainTable().Message(key, Language::Francais); };
    }

private:
    // The sealing runs in a child process, so that its memory stays out of the
    // peak that the benchmarks report.
    void MakeFoldersApart()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            for (const TFolderKind &kind : kKinds)
                MakeFolder(kind);
            std::_Exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            throw std::runtime_error("cannot make the sealed folders");
    }

    void MakeFolder(const TFolderKind &kind)
    {
        const auto folder = remoteRoot_ / kind.name;
        std::filesystem::create_directories(folder);
        const std::size_t fileSize = kind.plainSize / std::size_t(kind.files);
        std::vector<std::future<void>> workers;
        for (int worker = 0; worker < kSetUpThreads; ++worker) {
            workers.push_back(std::async(std::launch::async, [&, worker] {
                for (int index = worker; index < kind.files; index += kSetUpThreads) {
                    testing::TSealedFileLayout layout;
                    layout.mode = kind.modes[std::size_t(index) % kind.modes.size()];
                    const Bytes plain = PlainFile(std::size_t(index), fileSize);
                    testing::SaveFile(folder / DatedName(index),
                                      testing::WriteSealedFile(plain, AsBytes(kPin), layout));
                }
            }));
        }
        for (auto &worker : workers)
            worker.get();
    }

    bench::TLoopbackPeers peers_{"restore"};
    std::filesystem::path remoteRoot_ = peers_.MakeAccountFolder("restorebench");
    double setUpSeconds_ = 0;
};

const TWorld *World()
{
    static const std::unique_ptr<TWorld> world = ::geteuid() == 0 ? std::make_unique<TWorld>() : nullptr;
    return world.get();
}

// An empty local folder for one run of one client.
std::filesystem::path FreshFolder(const std::string &name)
{
    const auto folder = World()->Local() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A logged-in session of the explorer's, at the account's root: what a user
// has before choosing a restore. Each client's time counts from there.
class TLoggedIn {
public:
    explicit TLoggedIn(std::uint16_t port) : tool_(World()->ConnectedTool(&control_.TerminateSignal(), port)) {}
    TSFTPTool *Tool() const { return tool_.get(); }
    TJobControl &Control() { return control_; }

private:
    TJobControl control_;
    std::unique_ptr<TSFTPTool> tool_;
};

// The session tool's own download of every file of the folder, as listed.
bool RawDownload(TSFTPTool &tool, const TFolderKind &kind, const std::filesystem::path &into)
{
    if (tool.ChangeAbsDir(QStringLiteral("/votrecompte/restorebench/") + kind.name) != srOk ||
        tool.ListFiles({}, true) != srOk)
        return false;
    for (const TElSftpFileInfo &entry : tool.Listing) {
        if (!entry.Attributes.Directory && tool.DownloadFile(into / entry.Name, entry) != srOk)
            return false;
    }
    return true;
}

// The restore job on the folder's row, selected in its parent's listing: the
// job is set up before `start` is called, and its time counts from there.
bool Restore(TLoggedIn &session, const TFolderKind &kind, const std::filesystem::path &into,
             std::uint16_t port, const std::function<void()> &start)
{
    TSFTPTool &tool = *session.Tool();
    if (tool.ChangeAbsDir(QStringLiteral("/votrecompte/restorebench")) != srOk || tool.ListFiles({}, true) != srOk)
        return false;
    TScriptedWindow window;
    TDateFilterBoard dateFilter;
    const QString scratch = QString::fromStdString(FreshFolder("restore-places").string()) + u'/';
    TJobPlaces places;
    places.Pin = QString::fromLatin1(kPin);
    places.TempFolder = scratch;
    places.TempDir = scratch;
    places.ReferentsFolder = scratch;
    places.BesideProgramFolder = scratch;
    TJobContext context(TJobSetup{
        tool, window, session.Control(), dateFilter, places, TWorld::Lang(), World()->SessionOn(port), {}, nullptr});
    context.TempFile = scratch + QStringLiteral("_rggeggg.tmp");
    tool.OnProgress = context.TransferProgressEvent();
    for (const TElSftpFileInfo &entry : tool.Listing) {
        if (entry.Name == kind.name)
            context.Selection.push_back(entry);
    }
    start();
    return context.Selection.size() == 1 &&
           RestoreSelection(context, QString::fromStdString(into.string())) == rrOk &&
           !context.RestoreHadErrors;
}

// The decode alone of the raw copies: what the restore adds to a download.
bool DecodeRawCopies(const std::filesystem::path &raw, const std::filesystem::path &into)
{
    for (const auto &entry : std::filesystem::directory_iterator(raw)) {
        const auto target = into / entry.path().filename().replace_extension();
        if (DecodeSealedFile(QString::fromStdString(entry.path().string()),
                             QString::fromStdString(target.string()),
                             QString::fromLatin1(kPin)) != THugeFileResult::Completed)
            return false;
    }
    return true;
}

// The delay relay in a child process, so that its buffers stay out of the
// memory that the benchmark reports: it stands for the network, not for the
// program. It ends when the object goes.
class TRelayApart {
public:
    TRelayApart(std::uint16_t target, std::chrono::milliseconds roundTrip)
    {
        int ready[2], end[2];
        if (::pipe(ready) != 0 || ::pipe(end) != 0)
            throw std::runtime_error("cannot start the relay");
        child_ = ::fork();
        if (child_ == 0) {
            ::close(end[1]);
            const testing_support::TDelayRelay relay(target, roundTrip);
            const std::uint16_t port = relay.Port();
            ssize_t written = ::write(ready[1], &port, sizeof port);
            char ignored = 0;
            while (written > 0 && ::read(end[0], &ignored, 1) > 0) {
            }
            std::_Exit(0);
        }
        ::close(ready[1]);
        ::close(end[0]);
        end_ = end[1];
        if (child_ < 0 || ::read(ready[0], &port_, sizeof port_) != sizeof port_)
            throw std::runtime_error("the relay did not start");
        ::close(ready[0]);
    }
    ~TRelayApart()
    {
        ::close(end_);
        ::waitpid(child_, nullptr, 0);
    }
    TRelayApart(const TRelayApart &) = delete;
    TRelayApart &operator=(const TRelayApart &) = delete;
    std::uint16_t Port() const { return port_; }

private:
    pid_t child_ = -1;
    int end_ = -1;
    std::uint16_t port_ = 0;
};

// The restore's rate at zero delay, by folder, for the cases with a delay.
std::map<std::int64_t, double> &ZeroDelayRestore()
{
    static std::map<std::int64_t, double> rates;
    return rates;
}

// Every iteration runs the raw download, the restore, `sftp -C -r` and the
// decode of the raw copies in turn, so that all meet the same machine load; the
// iteration's time is the restore's, the counters give every rate.
void RestoreFolder(benchmark::State &state)
{
    if (!World()) {
        state.SkipWithError("needs root: the test peers create an account and a chroot");
        return;
    }
    const TFolderKind &kind = kKinds[std::size_t(state.range(0))];
    const std::int64_t roundTripMs = state.range(1);
    const TRelayApart relay(World()->SftpPort(), std::chrono::milliseconds(roundTripMs));
    double raw = 0, restore = 0, openSsh = 0, decode = 0, restorePeak = 0;
    for (auto _ : state) {
        const auto rawFolder = FreshFolder("raw");
        TLoggedIn rawSession(relay.Port());
        auto start = Clock::now();
        const bool rawOk = (rawSession.Tool() && RawDownload(*rawSession.Tool(), kind, rawFolder));
        raw += SecondsSince(start);

        const auto restoreFolder = FreshFolder("restored");
        TLoggedIn restoreSession(relay.Port());
        const bool restoreOk = restoreSession.Tool() && Restore(restoreSession, kind, restoreFolder, relay.Port(), [&] {
            // What the steps before freed goes back to the system: the peak is the restore's.
            ::malloc_trim(0);
            ResetPeakMemory();
            start = Clock::now();
        });
        const double restoreSeconds = SecondsSince(start);
        restorePeak = std::max(restorePeak, PeakMemorySinceResetMiB());
        restore += restoreSeconds;
        state.SetIterationTime(restoreSeconds);

        const auto openSshFolder = FreshFolder("openssh");
        start = Clock::now();
        const bool openSshOk = World()->OpenSshGet(kind, openSshFolder, relay.Port()) == 0;
        openSsh += SecondsSince(start);

        const auto decodedFolder = FreshFolder("decoded");
        start = Clock::now();
        const bool decodeOk = DecodeRawCopies(rawFolder, decodedFolder);
        decode += SecondsSince(start);

        if (!rawOk || !restoreOk || !openSshOk || !decodeOk) {
            state.SkipWithError(!rawOk       ? "raw download failed"
                                : !restoreOk ? "restore failed"
                                : !openSshOk ? "sftp -C -r failed"
                                             : "decode failed");
            return;
        }
    }
    const double iterations = double(state.iterations());
    const double sealedMiB = iterations * double(World()->SealedBytes(kind)) / kMiB;
    const double plainMiB = iterations * double(kind.plainSize) / kMiB;
    const double restoreRate = sealedMiB / restore;
    if (roundTripMs == 0)
        ZeroDelayRestore()[state.range(0)] = restoreRate;
    else if (ZeroDelayRestore().count(state.range(0)))
        state.counters["restore_vs_0ms"] = restoreRate / ZeroDelayRestore()[state.range(0)];
    state.counters["rtt_ms"] = double(roundTripMs);
    state.counters["sealed_MiB"] = sealedMiB / iterations;
    state.counters["raw_MiB/s"] = sealedMiB / raw;
    state.counters["restore_MiB/s"] = restoreRate;
    state.counters["openssh_C_MiB/s"] = sealedMiB / openSsh;
    state.counters["decode_plain_MiB/s"] = plainMiB / decode;
    state.counters["restore/raw"] = raw / restore;
    state.counters["restore/openssh_C"] = openSsh / restore;
    state.counters["decode_s"] = decode / iterations;
    state.counters["raw_s"] = raw / iterations;
    // The process's peak so far: this folder's runs and those before it.
    state.counters["peak_MiB"] = PeakMemoryMiB();
    // The restore's own.
    state.counters["restore_peak_MiB"] = restorePeak;
    state.counters["setup_s"] = World()->SetUpSeconds();
}

// Sends 1 GiB to `port`, which reaches `sink`; the seconds until all arrived.
double SecondsToCarry(int sink, std::uint16_t port)
{
    constexpr std::size_t kBlock = 1 << 20;
    constexpr int kBlocks = 1024;
    const std::vector<char> block(kBlock, 'x');
    const auto start = Clock::now();
    std::thread receiver([sink] {
        const int peer = ::accept(sink, nullptr, nullptr);
        std::vector<char> buffer(kBlock);
        while (::recv(peer, buffer.data(), buffer.size(), 0) > 0) {
        }
        ::close(peer);
    });
    const int sender = testing_support::ConnectToLoopback(port);
    for (int sent = 0; sent < kBlocks; ++sent)
        ::send(sender, block.data(), block.size(), MSG_NOSIGNAL);
    ::shutdown(sender, SHUT_WR);
    receiver.join();
    ::close(sender);
    return SecondsSince(start);
}

// The delay relay without delay, from a sender to a sink on loopback, beside
// the same transfer straight to the sink: it has to carry far more than any
// restore (the goal: over 1 GB/s), so that the restore's figures show the
// delay, not the relay.
void DelayRelayThroughput(benchmark::State &state)
{
    constexpr double kGB = double(1 << 30) / 1e9;
    std::uint16_t sinkPort = 0;
    const int sink = testing_support::ListenOnLoopback(sinkPort);
    const testing_support::TDelayRelay relay(sinkPort, std::chrono::microseconds(0));
    double relayed = 0, straight = 0;
    for (auto _ : state) {
        relayed += SecondsToCarry(sink, relay.Port());
        straight += SecondsToCarry(sink, sinkPort);
    }
    ::close(sink);
    const double iterations = double(state.iterations());
    state.counters["relay_GB/s"] = iterations * kGB / relayed;
    state.counters["loopback_GB/s"] = iterations * kGB / straight;
}

BENCHMARK(DelayRelayThroughput)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(RestoreFolder)
    ->Args({0, 0})
    ->Args({0, 20})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
