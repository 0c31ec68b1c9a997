// The ZIP archiver beside 7-Zip on the same archives: testing and extracting
// a WinZip AES-256 archive (half random, half text; 7zz -mem=AES256 -mx=1)
// and a classic-encrypted one (a quarter of its size), and opening an archive
// of 100,000 entries. Sizes: TALVO_BENCH_ZIP_MIB (default 64; 1024 for the
// full run) for the AES data, a quarter of it for the classic one. Rates are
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

const char *const kPassword = "Secret123";

// One scratch folder for the run, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvo-bench-zip-XXXXXX").string();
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
    static const ScratchFolder folder;
    return folder.Path();
}

std::uint64_t SizeMiB()
{
    const char *value = std::getenv("TALVO_BENCH_ZIP_MIB");
    return value && *value ? std::strtoull(value, nullptr, 10) : 64;
}

void Run(const std::string &command)
{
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
    for (std::uint64_t done = 0; done < bytes / 2; done += block.size()) {
        for (std::size_t i = 0; i < block.size(); i += 8) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            std::memcpy(&block[i], &state, 8);
        }
        out.write(block.data(), std::streamsize(block.size()));
    }
    std::uint64_t line = 0;
    for (std::uint64_t done = 0; done < bytes / 2;) {
        const std::string text = "line " + std::to_string(line++) + ": backups restored from the archive\n";
        out << text;
        done += text.size();
    }
}

struct Archive {
    std::filesystem::path path;
    std::uint64_t plainBytes;
};

Archive MakeArchive(const std::string &name, const std::string &method, std::uint64_t bytes)
{
    const auto folder = BenchDir() / (name + "-src");
    std::filesystem::create_directories(folder);
    WriteSource(folder / "data.bin", bytes);
    const auto path = BenchDir() / (name + ".zip");
    Run("cd '" + folder.string() + "' && 7zz a -tzip -mx=1 -mem=" + method + " -p" + kPassword + " '" +
        path.string() + "' data.bin -bso0 -bsp0");
    const auto plain = std::filesystem::file_size(folder / "data.bin");
    std::filesystem::remove_all(folder);
    return {path, plain};
}

const Archive &Aes256Archive()
{
    static const Archive archive = MakeArchive("aes256", "AES256", SizeMiB() << 20);
    return archive;
}

const Archive &ClassicArchive()
{
    static const Archive archive = MakeArchive("classic", "ZipCrypto", (SizeMiB() << 20) / 4);
    return archive;
}

const std::filesystem::path &ManyEntriesArchive()
{
    static const std::filesystem::path path = [] {
        const auto folder = BenchDir() / "many-src";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 100000; ++i)
            std::ofstream(folder / ("file" + std::to_string(i) + ".txt")) << i;
        const auto zip = BenchDir() / "many.zip";
        Run("cd '" + folder.string() + "' && 7zz a -tzip -mx=1 '" + zip.string() + "' . -bso0 -bsp0");
        std::filesystem::remove_all(folder);
        return zip;
    }();
    return path;
}

void OwnTest(benchmark::State &state, const Archive &archive)
{
    for (auto _ : state) {
        TZipArchiver archiver;
        archiver.FileName = archive.path;
        archiver.SetPassword(kPassword);
        bool failed = false;
        archiver.OnProcessFileFailure = [&](const std::string &, talvo::zip::TZipProcessOperation, int, int,
                                            const std::string &, talvo::zip::TZipAction &) { failed = true; };
        archiver.OpenArchive();
        if (!archiver.TestFiles("*.*", talvo::zip::kSearchAllAttributes, "") || failed)
            state.SkipWithError("test failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * archive.plainBytes));
}

void OwnExtract(benchmark::State &state, const Archive &archive)
{
    const auto out = BenchDir() / "own-out";
    for (auto _ : state) {
        TZipArchiver archiver;
        archiver.FileName = archive.path;
        archiver.BaseDir = out;
        archiver.SetPassword(kPassword);
        archiver.OpenArchive();
        if (!archiver.ExtractFiles("*.*", talvo::zip::kSearchAllAttributes, ""))
            state.SkipWithError("extraction failed");
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * archive.plainBytes));
}

void SevenZip(benchmark::State &state, const Archive &archive, const std::string &verb)
{
    const auto out = BenchDir() / "7zz-out";
    const std::string command = "7zz " + verb + " -y -p" + kPassword + " -o'" + out.string() + "' '" +
                                archive.path.string() + "' -bso0 -bsp0";
    for (auto _ : state) {
        Run(command);
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * archive.plainBytes));
}

void BM_Aes256_Test_Own(benchmark::State &state)
{
    OwnTest(state, Aes256Archive());
}
void BM_Aes256_Test_7zz(benchmark::State &state)
{
    SevenZip(state, Aes256Archive(), "t");
}
void BM_Aes256_Extract_Own(benchmark::State &state)
{
    OwnExtract(state, Aes256Archive());
}
void BM_Aes256_Extract_7zz(benchmark::State &state)
{
    SevenZip(state, Aes256Archive(), "x");
}
void BM_Classic_Test_Own(benchmark::State &state)
{
    OwnTest(state, ClassicArchive());
}
void BM_Classic_Test_7zz(benchmark::State &state)
{
    SevenZip(state, ClassicArchive(), "t");
}
void BM_Classic_Extract_Own(benchmark::State &state)
{
    OwnExtract(state, ClassicArchive());
}
void BM_Classic_Extract_7zz(benchmark::State &state)
{
    SevenZip(state, ClassicArchive(), "x");
}

void BM_Open_100000_Entries(benchmark::State &state)
{
    const auto &path = ManyEntriesArchive();
    for (auto _ : state) {
        TZipArchiver archiver;
        archiver.FileName = path;
        archiver.OpenArchive();
        if (archiver.ItemCount() != 100000)
            state.SkipWithError("wrong entry count");
    }
}

} // namespace

BENCHMARK(BM_Aes256_Test_Own)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Aes256_Test_7zz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Aes256_Extract_Own)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Aes256_Extract_7zz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Classic_Test_Own)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Classic_Test_7zz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Classic_Extract_Own)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Classic_Extract_7zz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Open_100000_Entries)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
