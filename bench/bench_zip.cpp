// The ZIP archiver beside 7-Zip on the same archives: testing and extracting
// a WinZip AES-256 archive (half random, half text; 7zz -mem=AES256 -mx=1)
// and a classic-encrypted one (a quarter of its size), opening an archive of
// 100,000 entries, and adding the same half random, half text file into a
// new archive the way the program packs a file (one AddFiles) beside
// `7zz a -tzip` at the matching level: 1 with -mx=1, 6 with -mx=5, 9 with
// -mx=9, and 9 under AES-256 with -mem=AES256. Like 7-Zip, these runs leave
// the data in the page cache; "Flushed" adds the program's FlushBuffers
// (fsync before the archive replaces its predecessor), which costs whatever
// the disk takes.
// Sizes: TALVO_BENCH_ZIP_MIB (default 64; 1024 for the full run) for the AES
// data and the added file, a quarter of it for the classic one. Rates are
// wall-clock: 7-Zip runs as a child process.
#include "zip/zip_archiver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using talvo::zip::TZipArchiver;

// The one password for every encrypted archive, whether 7zz makes it or our archiver adds to it.
const char *const kPassword = "Secret123";

// One scratch folder for the run, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvo-bench-zip-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the string's own buffer, so path_ gets the folder
        // actually created.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path &BenchDir()
{
    // Made on first call and removed at program exit along with all archives and outputs under it.
    static const ScratchFolder folder;
    return folder.Path();
}

std::uint64_t SizeMiB()
{
    const char *value = std::getenv("TALVO_BENCH_ZIP_MIB");
    // Unset or empty gives 64; the value is in MiB and callers shift it left by 20 to get bytes.
    return value && *value ? std::strtoull(value, nullptr, 10) : 64;
}

void Run(const std::string &command)
{
    // Any nonzero exit status of the shell command aborts the whole run, so a benchmark never
    // times a failed 7zz.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::abort();
    }
}

// Half xorshift noise, half numbered text lines.
void WriteSource(const std::filesystem::path &path, std::uint64_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // The noise half is written in whole 1 MiB blocks, so it can exceed bytes/2 by up to one
    // block; with 64 MiB the 32 blocks come out exact.
    for (std::uint64_t done = 0; done < bytes / 2; done += block.size()) {
        // Each xorshift step yields 8 bytes, and 1 MiB divides by 8, so the copy never runs past
        // the block.
        for (std::size_t i = 0; i < block.size(); i += 8) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            std::memcpy(&block[i], &state, 8);
        }
        out.write(block.data(), std::streamsize(block.size()));
    }
    std::uint64_t line = 0;
    // Stops once at least bytes/2 of text is written, so the file can be longer by part of one
    // line.
    for (std::uint64_t done = 0; done < bytes / 2;) {
        const std::string text = "line " + std::to_string(line++) + ": backups restored from the archive\n";
        out << text;
        done += text.size();
    }
}

struct Archive {
    std::filesystem::path path;
    // The uncompressed size of the one file inside, used as the bytes processed per iteration.
    std::uint64_t plainBytes;
};

Archive MakeArchive(const std::string &name, const std::string &method, std::uint64_t bytes)
{
    const auto folder = BenchDir() / (name + "-src");
    std::filesystem::create_directories(folder);
    WriteSource(folder / "data.bin", bytes);
    const auto path = BenchDir() / (name + ".zip");
    // Built from inside the source folder, so the archive holds the bare name data.bin at level 1
    // with the given encryption method.
    Run("cd '" + folder.string() + "' && 7zz a -tzip -mx=1 -mem=" + method + " -p" + kPassword + " '" +
        path.string() + "' data.bin -bso0 -bsp0");
    const auto plain = std::filesystem::file_size(folder / "data.bin");
    // The source is deleted once archived, so only the .zip stays in the scratch folder.
    std::filesystem::remove_all(folder);
    return {path, plain};
}

// Archives are made on first use, not when the benchmarks are registered.
using ArchiveMaker = const Archive &(*)();

const Archive &Aes256Archive()
{
    // SizeMiB() << 20 turns MiB into bytes: 64 gives 67,108,864.
    static const Archive archive = MakeArchive("aes256", "AES256", SizeMiB() << 20);
    return archive;
}

const Archive &ClassicArchive()
{
    // A quarter of the AES size: 16 MiB by default.
    static const Archive archive = MakeArchive("classic", "ZipCrypto", (SizeMiB() << 20) / 4);
    return archive;
}

const std::filesystem::path &ManyEntriesArchive()
{
    static const std::filesystem::path path = [] {
        const auto folder = BenchDir() / "many-src";
        std::filesystem::create_directories(folder);
        // Each of the 100,000 small files holds its own index as text.
        for (int i = 0; i < 100000; ++i)
            std::ofstream(folder / ("file" + std::to_string(i) + ".txt")) << i;
        const auto zip = BenchDir() / "many.zip";
        // Archiving "." from inside the folder gives entries with relative names.
        Run("cd '" + folder.string() + "' && 7zz a -tzip -mx=1 '" + zip.string() + "' . -bso0 -bsp0");
        std::filesystem::remove_all(folder);
        return zip;
    }();
    return path;
}

void OwnTest(benchmark::State &state, ArchiveMaker make)
{
    // The archive is made before the loop, so its making is never timed.
    const Archive &archive = make();
    for (auto _ : state) {
        // A fresh archiver each iteration, so opening the archive counts in the time.
        TZipArchiver archiver;
        archiver.FileName = archive.path;
        archiver.SetPassword(kPassword);
        bool failed = false;
        // A per-file failure can occur while TestFiles still returns true; the flag catches that
        // case too.
        archiver.OnProcessFileFailure = [&](const std::string &, talvo::zip::TZipProcessOperation, int, int,
                                            const std::string &, talvo::zip::TZipAction &) { failed = true; };
        archiver.OpenArchive();
        if (!archiver.TestFiles("*.*", talvo::zip::kSearchAllAttributes, "") || failed)
            state.SkipWithError("test failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * archive.plainBytes));
}

void OwnExtract(benchmark::State &state, ArchiveMaker make)
{
    const Archive &archive = make();
    // The same output folder is used each iteration and emptied between them.
    const auto out = BenchDir() / "own-out";
    for (auto _ : state) {
        TZipArchiver archiver;
        archiver.FileName = archive.path;
        archiver.BaseDir = out;
        archiver.SetPassword(kPassword);
        archiver.OpenArchive();
        if (!archiver.ExtractFiles("*.*", talvo::zip::kSearchAllAttributes, ""))
            state.SkipWithError("extraction failed");
        // Removal runs with the clock stopped, so each extraction writes into an empty folder and
        // the cleanup costs nothing.
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * archive.plainBytes));
}

void SevenZip(benchmark::State &state, ArchiveMaker make, const std::string &verb)
{
    const Archive &archive = make();
    const auto out = BenchDir() / "7zz-out";
    // Built once outside the loop; verb is "t" to test or "x" to extract, and -y answers every
    // prompt.
    const std::string command = "7zz " + verb + " -y -p" + kPassword + " -o'" + out.string() + "' '" +
                                archive.path.string() + "' -bso0 -bsp0";
    for (auto _ : state) {
        Run(command);
        state.PauseTiming();
        // For "t" nothing is written, and remove_all on a missing folder just returns.
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * archive.plainBytes));
}

const std::filesystem::path &MixedSource()
{
    // The source is made once and shared by every add benchmark, ours and 7zz's alike.
    static const std::filesystem::path path = [] {
        const auto folder = BenchDir() / "add-src";
        std::filesystem::create_directories(folder);
        WriteSource(folder / "data.bin", SizeMiB() << 20);
        return folder / "data.bin";
    }();
    return path;
}

void OwnAdd(benchmark::State &state, int mode, talvo::zip::TZipCryptoAlgorithm method, bool encrypted,
            bool flushed = false)
{
    const auto &source = MixedSource();
    const auto archive = BenchDir() / "own-add.zip";
    for (auto _ : state) {
        TZipArchiver archiver;
        archiver.Zip64Mode = talvo::zip::TZip64Mode::zmAuto;
        archiver.Options.Recurse = false;
        archiver.Options.FlushBuffers = flushed;
        // Unencrypted runs pass an empty password; method is still set.
        archiver.SetPassword(encrypted ? kPassword : "");
        archiver.EncryptionMethod = method;
        archiver.SetCompressionMode(mode);
        archiver.FileName = archive;
        archiver.OpenArchive();
        // The file is named relative to BaseDir, so the entry holds just data.bin, like the cd in
        // SevenZipAdd.
        archiver.BaseDir = source.parent_path();
        if (!archiver.AddFiles(source.filename().string(), talvo::zip::kSearchAllAttributes, ""))
            state.SkipWithError("adding failed");
        // Closing is inside the timing, so writing out the archive, and the fsync when flushed,
        // are counted.
        archiver.CloseArchive();
        state.PauseTiming();
        // The counter is set anew each iteration, so the last one's size ratio is reported: a 40
        // MiB archive of a 64 MiB source gives 0.625.
        state.counters["ratio"] =
            double(std::filesystem::file_size(archive)) / double(std::filesystem::file_size(source));
        // The archive is deleted so the next iteration makes a new one and does not add to an
        // existing one.
        std::filesystem::remove(archive);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(source)));
}

void SevenZipAdd(benchmark::State &state, const std::string &options)
{
    const auto &source = MixedSource();
    const auto archive = BenchDir() / "7zz-add.zip";
    // The cd makes 7zz store the bare file name, the same entry name our archiver writes.
    const std::string command = "cd '" + source.parent_path().string() + "' && 7zz a -tzip " + options +
                                " '" + archive.string() + "' " + source.filename().string() + " -bso0 -bsp0";
    for (auto _ : state) {
        Run(command);
        state.PauseTiming();
        state.counters["ratio"] =
            double(std::filesystem::file_size(archive)) / double(std::filesystem::file_size(source));
        std::filesystem::remove(archive);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * std::filesystem::file_size(source)));
}

using talvo::zip::TZipCryptoAlgorithm;
// Each pair runs one of our compression modes beside the 7zz level the header matches to it: 1
// with -mx=1, 6 with -mx=5, 9 with -mx=9.
void BM_Add_Mode1_Own(benchmark::State &state)
{
    OwnAdd(state, 1, TZipCryptoAlgorithm::caPkzipClassic, false);
}
void BM_Add_Mode1_7zz(benchmark::State &state)
{
    SevenZipAdd(state, "-mx=1");
}
void BM_Add_Mode6_Own(benchmark::State &state)
{
    OwnAdd(state, 6, TZipCryptoAlgorithm::caPkzipClassic, false);
}
void BM_Add_Mode6_7zz(benchmark::State &state)
{
    SevenZipAdd(state, "-mx=5");
}
void BM_Add_Mode9_Own(benchmark::State &state)
{
    OwnAdd(state, 9, TZipCryptoAlgorithm::caPkzipClassic, false);
}
void BM_Add_Mode9_Flushed_Own(benchmark::State &state)
{
    OwnAdd(state, 9, TZipCryptoAlgorithm::caPkzipClassic, false, true);
}
void BM_Add_Mode9_7zz(benchmark::State &state)
{
    SevenZipAdd(state, "-mx=9");
}
void BM_Add_Mode9_Aes256_Own(benchmark::State &state)
{
    OwnAdd(state, 9, TZipCryptoAlgorithm::caAES_256, true);
}
void BM_Add_Mode9_Aes256_7zz(benchmark::State &state)
{
    // Here the password goes in the options, since SevenZipAdd adds none.
    SevenZipAdd(state, std::string("-mx=9 -mem=AES256 -p") + kPassword);
}

void BM_Open_100000_Entries(benchmark::State &state)
{
    const auto &path = ManyEntriesArchive();
    for (auto _ : state) {
        TZipArchiver archiver;
        archiver.FileName = path;
        archiver.OpenArchive();
        // Only opening and reading the entry list are timed; a count other than 100,000 marks the
        // run as failed.
        if (archiver.ItemCount() != 100000)
            state.SkipWithError("wrong entry count");
    }
}

} // namespace

// The maker function is passed in, so an archive is built only when a benchmark using it runs.
// Real time is used because 7zz runs as a child process whose CPU time this process does not see.
BENCHMARK_CAPTURE(OwnTest, Aes256_Test_Own, Aes256Archive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(SevenZip, Aes256_Test_7zz, Aes256Archive, "t")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(OwnExtract, Aes256_Extract_Own, Aes256Archive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(SevenZip, Aes256_Extract_7zz, Aes256Archive, "x")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(OwnTest, Classic_Test_Own, ClassicArchive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(SevenZip, Classic_Test_7zz, ClassicArchive, "t")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(OwnExtract, Classic_Extract_Own, ClassicArchive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(SevenZip, Classic_Extract_7zz, ClassicArchive, "x")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Open_100000_Entries)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Add_Mode1_Own)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Add_Mode1_7zz)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Add_Mode6_Own)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Add_Mode6_7zz)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Add_Mode9_Own)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Add_Mode9_Flushed_Own)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
// 7zz at level 9 runs once, against two runs for ours.
BENCHMARK(BM_Add_Mode9_7zz)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Add_Mode9_Aes256_Own)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Add_Mode9_Aes256_7zz)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
