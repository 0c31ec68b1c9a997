// The grouping of a folder of 20,000 remote files into files and versions: in
// memory, and listed by the SFTP session tool from the sshd test peer on loopback
// and then grouped, as the browsing view does after every listing (goal: under a
// second). The listing case needs root (the test peers create an account and a
// chroot).
//
// Arg: the versions per file name (1: 20,000 names, the worst case of a search by
// name; 4: 5,000 names of 4 versions).

#include "dates/date_time.h"
#include "session/sftp_result.h"
#include "support/loopback_peers.h"
#include "versions/versionning.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace talvo;

constexpr int kEntries = 20000;
constexpr double kFirstVersion = 46000.0;

std::string DatedName(int entry, int versionsPerName)
{
    const int name = entry / versionsPerName;
    const int version = entry % versionsPerName;
    return "DATET" + DateToHex(kFirstVersion + version).toStdString() + "-rapport " + std::to_string(name) +
           ".doc.bkp";
}

TRemoteListing ListingInMemory(int versionsPerName)
{
    TRemoteListing listing(kEntries);
    for (int entry = 0; entry < kEntries; ++entry) {
        listing[std::size_t(entry)].Name = DatedName(entry, versionsPerName);
        listing[std::size_t(entry)].Attributes.Size = 4096;
    }
    return listing;
}

std::size_t Group(const TRemoteListing &listing)
{
    TTalvoVersionning versionning;
    versionning.SetList(&listing);
    versionning.Build();
    return versionning.Files.Files.size();
}

void GroupInMemory(benchmark::State &state)
{
    const TRemoteListing listing = ListingInMemory(int(state.range(0)));
    std::size_t files = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(files = Group(listing));
    state.counters["files"] = double(files);
}

// The peers with one folder per Arg, made once.
std::unique_ptr<const bench::TLoopbackPeers> MakeWorld()
{
    auto peers = std::make_unique<const bench::TLoopbackPeers>("versionning");
    const auto root = peers->MakeAccountFolder("versionning");
    for (const int versionsPerName : {1, 4}) {
        const auto folder = root / std::to_string(versionsPerName);
        std::filesystem::create_directories(folder);
        for (int entry = 0; entry < kEntries; ++entry)
            std::ofstream(folder / DatedName(entry, versionsPerName));
    }
    peers->GiveToAccount(root);
    return peers;
}

const bench::TLoopbackPeers *World()
{
    static const std::unique_ptr<const bench::TLoopbackPeers> world = ::geteuid() == 0 ? MakeWorld() : nullptr;
    return world.get();
}

void ListAndGroupFromSshd(benchmark::State &state)
{
    if (!World()) {
        state.SkipWithError("needs root: the test peers create an account and a chroot");
        return;
    }
    const auto tool = World()->Connect();
    if (!tool) {
        state.SkipWithError("cannot connect to the test sshd");
        return;
    }
    const QString folder = QStringLiteral("/votrecompte/versionning/%1").arg(state.range(0));
    std::size_t files = 0;
    for (auto _ : state) {
        if (tool->ListFiles(folder, true) != srOk) {
            state.SkipWithError("listing failed");
            return;
        }
        files = Group(tool->Listing);
    }
    state.counters["entries"] = double(tool->Listing.size());
    state.counters["files"] = double(files);
}

BENCHMARK(GroupInMemory)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(ListAndGroupFromSshd)->Arg(1)->Arg(4)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
