// The SFTP client against OpenSSH's sftp, both talking to the same sshd on loopback
// about the same 512 MiB file in the same run: download, upload, and the listing of
// a folder of 20,000 entries. Each transfer connects, moves the file and closes, for
// both clients. Needs root (the test peers create an account and a chroot).
//
// The file is incompressible, like the service's sealed files, so the runs with
// zlib on measure compression's cost; they are paired with `sftp -C`.

#include "sftp/sftp_client.h"
#include "test_peers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using namespace talvo;
using testing_support::TTestPeers;
using testing_support::TTestServers;

constexpr std::uint64_t kFileSize = 512ULL * 1024 * 1024;
constexpr int kListedEntries = 20000;

// The peers, the big file on both sides and the crowded folder, made once.
class TWorld {
public:
    TWorld()
    {
        char pattern[] = "/tmp/talvo-bench-sftp.XXXXXX";
        local_ = ::mkdtemp(pattern);
        remoteRoot_ = peers_.Servers().chroot / "votrecompte" / "bench";
        std::filesystem::create_directories(remoteRoot_ / "many");
        WriteRandomFile(local_ / "big.bin");
        std::filesystem::copy_file(local_ / "big.bin", remoteRoot_ / "big.bin");
        for (int i = 0; i < kListedEntries; ++i)
            std::ofstream(remoteRoot_ / "many" / ("DATET0123456789ABCDEF-file" + std::to_string(i) + ".bkp"));
        for (const auto &path : std::filesystem::recursive_directory_iterator(remoteRoot_))
            testing_support::GiveToAccount(peers_.Servers(), path.path());
        testing_support::GiveToAccount(peers_.Servers(), remoteRoot_);
    }
    ~TWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(local_, ignored);
    }

    const TTestServers &Servers() const { return peers_.Servers(); }
    const std::filesystem::path &Local() const { return local_; }

    void Configure(TSFTPClientComponent &client, bool zlib) const
    {
        client.Address = "127.0.0.1";
        client.Port = Servers().sftpPort;
        client.Username = Servers().user;
        client.Password = Servers().password;
        client.KnownHostsFile = local_ / "known_hosts";
        client.OfferZlibCompression = zlib;
    }

    int OpenSsh(const std::string &batch, bool compression) const
    {
        return testing_support::RunOpenSshSftp(Servers(), local_, batch, compression);
    }

private:
    static void WriteRandomFile(const std::filesystem::path &path)
    {
        std::mt19937_64 generator(42);
        std::vector<std::uint64_t> block(1 << 17);
        std::ofstream out(path, std::ios::binary);
        for (std::uint64_t written = 0; written < kFileSize; written += block.size() * 8) {
            for (auto &word : block)
                word = generator();
            out.write(reinterpret_cast<const char *>(block.data()), std::streamsize(block.size() * 8));
        }
    }

    TTestPeers peers_;
    std::filesystem::path local_;
    std::filesystem::path remoteRoot_;
};

const TWorld *World()
{
    static const std::unique_ptr<TWorld> world = ::geteuid() == 0 ? std::make_unique<TWorld>() : nullptr;
    return world.get();
}

bool Ready(benchmark::State &state)
{
    if (World())
        return true;
    state.SkipWithError("needs root: the test peers create an account and a chroot");
    return false;
}

using TTransfer = std::function<void()>;

// Runs our client and OpenSSH's in turn in every iteration, so that both meet the
// same machine load; the iteration's time is ours, and the counters give both rates.
void Compare(benchmark::State &state, const TTransfer &ours, const TTransfer &openSsh)
{
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0;
    double openSshSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        openSsh();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        state.SetIterationTime(seconds);
        oursSeconds += seconds;
        openSshSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double mebibytes = double(state.iterations()) * double(kFileSize) / (1024.0 * 1024.0);
    state.counters["ours_MiB/s"] = mebibytes / oursSeconds;
    state.counters["openssh_MiB/s"] = mebibytes / openSshSeconds;
    state.counters["ratio"] = openSshSeconds / oursSeconds;
}

void OpenSshOrFail(benchmark::State &state, const std::string &batch)
{
    if (World()->OpenSsh(batch, state.range(0) != 0) != 0)
        state.SkipWithError("sftp failed");
}

void Download(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const auto local = World()->Local() / "got.bin";
    Compare(
        state,
        [&] {
            TSFTPClientComponent client;
            World()->Configure(client, state.range(0) != 0);
            client.Open();
            client.DownloadFile("/votrecompte/bench/big.bin", local, TTransferMode::Overwrite);
        },
        [&] { OpenSshOrFail(state, "get /votrecompte/bench/big.bin " + local.string() + "\n"); });
}

void Upload(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const auto local = World()->Local() / "big.bin";
    Compare(
        state,
        [&] {
            TSFTPClientComponent client;
            World()->Configure(client, state.range(0) != 0);
            client.Open();
            client.UploadFile(local, "/votrecompte/bench/up.bin", TTransferMode::Overwrite);
        },
        [&] { OpenSshOrFail(state, "put " + local.string() + " /votrecompte/bench/up.bin\n"); });
}

void List20000_Ours(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TSFTPClientComponent client;
    World()->Configure(client, true);
    client.Open();
    std::size_t listed = 0;
    for (auto _ : state)
        listed = client.ListDirectory("/votrecompte/bench/many").size();
    state.counters["entries"] = double(listed);
}

// Arg: 0 without compression, 1 with zlib offered (sftp -C for OpenSSH).
BENCHMARK(Download)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Upload)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(List20000_Ours)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
