// Opening a 64 MiB sealed file (encrypted, zlib level 1 in mode 1 and bzip2
// in mode 9) on one worker and on the default pool, beside a same-run
// reference: a single-threaded inflate (or bzip2 decompression) of the same
// pieces at the same level, without decryption or file I/O. Peak memory is
// the rise of the resident set during the timed loop (the peak is reset first).

#include "sealedfile/sealed_file_reader.h"
#include "sealedfile/tests/sealed_file_writer.h"

#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace talvo;

constexpr std::size_t kFileSize = 64 << 20;
const std::string kPin = "Backup-PIN";

// Words drawn from a small vocabulary: compresses about as well as text files do.
Bytes TextLikeData()
{
    static const char *words[] = {"backup ", "version ", "restore ", "delta ", "folder ", "sealed ",
                                  "12345 ",  "the ",     "of ",      "and ",   "file ",   "\r\n"};
    std::mt19937 random(42);
    Bytes data;
    data.reserve(kFileSize + 16);
    while (data.size() < kFileSize) {
        const char *word = words[random() % std::size(words)];
        data.insert(data.end(), word, word + std::strlen(word));
    }
    data.resize(kFileSize);
    return data;
}

struct TFixture {
    fs::path folder;
    fs::path sealed;
    std::vector<Bytes> referencePieces; // the same pieces compressed without encryption
    std::size_t pieceSize = 0;

    ~TFixture() { fs::remove_all(folder); }
};

Bytes ZlibPiece(ByteSpan piece)
{
    uLongf size = compressBound(uLong(piece.size()));
    Bytes out(size);
    compress2(out.data(), &size, piece.data(), uLong(piece.size()), 1);
    out.resize(size);
    return out;
}

Bytes Bzip2Piece(ByteSpan piece)
{
    unsigned size = unsigned(piece.size() + piece.size() / 100 + 600);
    Bytes out(size);
    BZ2_bzBuffToBuffCompress(reinterpret_cast<char *>(out.data()), &size,
                             const_cast<char *>(reinterpret_cast<const char *>(piece.data())),
                             unsigned(piece.size()), 9, 0, 0);
    out.resize(size);
    return out;
}

const TFixture &FixtureFor(int mode)
{
    static std::map<int, TFixture> fixtures;
    auto [entry, added] = fixtures.try_emplace(mode);
    TFixture &fixture = entry->second;
    if (!added)
        return fixture;
    std::string pattern = (fs::temp_directory_path() / "talvo-bench-sealed-file-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    fixture.folder = pattern;
    fixture.sealed = fixture.folder / "data.bkp";
    const Bytes plain = TextLikeData();
    testing::SaveFile(fixture.sealed, testing::WriteSealedFile(plain, AsBytes(kPin), {.mode = mode}));
    fixture.pieceSize = SealBlockSize(mode);
    for (std::size_t offset = 0; offset < plain.size(); offset += fixture.pieceSize) {
        const auto piece =
            ByteSpan(plain).subspan(offset, std::min(fixture.pieceSize, plain.size() - offset));
        fixture.referencePieces.push_back(mode == 1 ? ZlibPiece(piece) : Bzip2Piece(piece));
    }
    return fixture;
}

// The kernel's resident-set figures of this process, in KiB.
long StatusKiB(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

// Resets the peak resident set, so that the loop's own peak can be read after it.
long StartMemoryWatch()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS");
}

void ReportMemory(benchmark::State &state, long residentBefore)
{
    state.counters["peak_rise_MiB"] = double(StatusKiB("VmHWM") - residentBefore) / 1024;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileSize));
}

// Args: mode, workers (0: the default pool).
void BM_OpenSealedFile(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const unsigned workers = state.range(1) ? unsigned(state.range(1)) : DefaultDecodeWorkers();
    const TFixture &fixture = FixtureFor(mode);
    const fs::path dest = fixture.folder / "restored.bin";
    const long residentBefore = StartMemoryWatch();
    for (auto _ : state) {
        const auto result = SealDecompressAndDecryptHugeFile(fixture.sealed, dest, AsBytes(kPin),
                                                             kDefaultKeyHash, {}, workers);
        benchmark::DoNotOptimize(result);
    }
    state.counters["workers"] = workers;
    ReportMemory(state, residentBefore);
}

// Args: mode. One thread, the same pieces, decompression only.
void BM_ReferenceDecompress(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const TFixture &fixture = FixtureFor(mode);
    Bytes out(fixture.pieceSize);
    const long residentBefore = StartMemoryWatch();
    for (auto _ : state) {
        for (const auto &piece : fixture.referencePieces) {
            if (mode == 1) {
                uLongf size = uLongf(out.size());
                uncompress(out.data(), &size, piece.data(), uLong(piece.size()));
            } else {
                unsigned size = unsigned(out.size());
                BZ2_bzBuffToBuffDecompress(reinterpret_cast<char *>(out.data()), &size,
                                           const_cast<char *>(reinterpret_cast<const char *>(piece.data())),
                                           unsigned(piece.size()), 0, 0);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    ReportMemory(state, residentBefore);
}

BENCHMARK(BM_ReferenceDecompress)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenSealedFile)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({9, 1})
    ->Args({9, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
