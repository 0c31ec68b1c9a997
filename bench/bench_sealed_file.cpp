// Opening a sealed file, encrypted as the service stores it, in a zlib mode
// (1), a bzip2 mode (8) and a PPM mode (3), on one worker and on the default
// pool; and rebuilding a file from a delta in which 1 % of the blocks changed.
// The file is 256 MiB, or TALVO_BENCH_SEALED_MIB MiB.
//
// Same-run references, fed the same compressed payloads (decrypted), writing
// the same plain file: `bzip2 -dc` for mode 8 and Python's zlib for mode 1,
// each as a single-threaded process. The references with one copy per default
// worker, all at once, show how many cores the machine really had to spare.
//
// peak_MiB: for our code, how far this process's peak resident set rose
// during the timed loop; for a reference, the peak resident set of one copy.
// Our CPU column is the whole process's, so CPU / Time is the cores it kept busy.

#include "cipher/cipher_rijndael.h"
#include "common/file_stream.h"
#include "delta/delta_decoder.h"
#include "delta/tests/delta_writer.h"
#include "sealed/seal_header.h"
#include "sealedfile/sealed_file_reader.h"
#include "sealedfile/tests/sealed_file_writer.h"

#include "timed_process.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace talvo;
using bench::PeakRiseMiB;
using bench::StartMemoryWatch;

constexpr int kZlibMode = 1;
constexpr int kBzip2Mode = 8;
constexpr int kPpmMode = 3;
constexpr std::size_t kDeltaBlockSize = 64 << 10;
constexpr std::size_t kDeltaChangeEvery = 100;
const std::string kPin = "Backup-PIN";

// One heap for every thread, so that malloc_trim hands all freed memory back
// and each benchmark's peak starts from the same floor.
[[maybe_unused]] const int kOneHeapArena = ::mallopt(M_ARENA_MAX, 1);

// Inflates the (u32 length, zlib stream) pairs of the file argv[2] to the
// standard output; argv[1], a buffer's plain size, sizes each output at once.
constexpr const char *kPythonInflate = R"(import sys, zlib
bufsize, data = int(sys.argv[1]), open(sys.argv[2], 'rb').read()
view, out, at = memoryview(data), sys.stdout.buffer, 0
while at < len(data):
    size = int.from_bytes(view[at:at + 4], 'little')
    out.write(zlib.decompress(view[at + 4:at + 4 + size], bufsize=bufsize))
    at += 4 + size
)";

std::size_t FileSize()
{
    static const std::size_t size = [] {
        const char *mib = std::getenv("TALVO_BENCH_SEALED_MIB");
        return std::size_t(std::max(1, mib ? std::atoi(mib) : 256)) << 20;
    }();
    return size;
}

// Holds every file the benchmarks make, and removes them at exit.
const fs::path &Folder()
{
    struct TTemporaryFolder {
        fs::path path;
        TTemporaryFolder()
        {
            std::string pattern = (fs::temp_directory_path() / "talvo-bench-sealed-file-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("cannot create a temporary folder");
            path = pattern;
        }
        ~TTemporaryFolder() { fs::remove_all(path); }
    };
    static const TTemporaryFolder folder;
    return folder.path;
}

// Words drawn from a small vocabulary: compresses about as well as text files do.
Bytes TextLikeData()
{
    static const char *words[] = {"backup ", "version ", "restore ", "delta ", "folder ", "sealed ",
                                  "12345 ",  "the ",     "of ",      "and ",   "file ",   "\r\n"};
    std::mt19937 random(42);
    Bytes data;
    data.reserve(FileSize() + 16);
    while (data.size() < FileSize()) {
        const char *word = words[random() % std::size(words)];
        data.insert(data.end(), word, word + std::strlen(word));
    }
    data.resize(FileSize());
    return data;
}

std::uint32_t Crc(std::uint32_t crc, ByteSpan bytes)
{
    return std::uint32_t(::crc32_z(crc, bytes.data(), bytes.size()));
}

std::uint32_t FileCrc(const fs::path &path)
{
    TFileSource file(path);
    Bytes chunk(1 << 20);
    std::uint32_t crc = 0;
    while (const std::size_t got = file.Read(chunk))
        crc = Crc(crc, ByteSpan(chunk).first(got));
    return crc;
}

// The test writer's file, made on every core: each chunk's file is the same
// header followed by that chunk's buffers, so the whole file is the first
// chunk's file and then the buffers of the others.
Bytes SealOnAllCores(ByteSpan plain, int mode)
{
    const std::size_t chunkCount = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t pieces = (plain.size() + SealBlockSize(mode) - 1) / SealBlockSize(mode);
    const std::size_t chunkSize = (pieces + chunkCount - 1) / chunkCount * SealBlockSize(mode);
    std::vector<Bytes> files(chunkCount);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < chunkCount && i * chunkSize < plain.size(); ++i)
            threads.emplace_back([&, i] {
                const auto chunk =
                    plain.subspan(i * chunkSize, std::min(chunkSize, plain.size() - i * chunkSize));
                files[i] = testing::WriteSealedFile(chunk, AsBytes(kPin), {.mode = mode});
            });
    }
    Bytes sealed = std::move(files[0]);
    for (std::size_t i = 1; i < files.size() && !files[i].empty(); ++i)
        sealed.insert(sealed.end(), files[i].begin() + kSealedFileHeaderSize, files[i].end());
    return sealed;
}

// The compressed payloads of a sealed file, decrypted: what a plain
// decompressor is given for the same data.
Bytes DecryptedPayloads(ByteSpan sealed, bool lengthPrefixed)
{
    Bytes payloads;
    for (std::size_t at = kSealedFileHeaderSize; at < sealed.size();) {
        const SealHeader header = *SealHeader::Parse(sealed.subspan(at));
        at += kSealHeaderSize + header.extraLength;
        Bytes payload(sealed.begin() + std::ptrdiff_t(at),
                      sealed.begin() + std::ptrdiff_t(at + header.packedSize));
        at += header.packedSize;
        TCipher_Rijndael(AsBytes(kPin)).DecodeBuffer(payload, payload);
        if (lengthPrefixed) {
            Byte length[4];
            WriteU32LE(length, header.packedSize);
            payloads.insert(payloads.end(), std::begin(length), std::end(length));
        }
        payloads.insert(payloads.end(), payload.begin(), payload.end());
    }
    return payloads;
}

// The single-threaded tool a mode is measured against: its command line
// without the input file, and whether that input gives each payload's length.
struct TReferenceTool {
    std::vector<std::string> command;
    bool lengthPrefixed = false;
};

TReferenceTool ReferenceToolFor(int mode)
{
    if (mode == kBzip2Mode)
        return {{"bzip2", "-dc"}, false};
    // Debian's interpreter itself: a version manager's shim would add its own start-up.
    return {{"/usr/bin/python3", "-S", "-c", kPythonInflate, std::to_string(SealBlockSize(mode))}, true};
}

struct TSealedFixture {
    fs::path sealed;
    fs::path payloads; // the reference tool's input
    std::uint32_t plainCrc = 0;
};

const TSealedFixture &SealedFixture(int mode)
{
    static std::map<int, TSealedFixture> fixtures;
    auto [entry, added] = fixtures.try_emplace(mode);
    TSealedFixture &fixture = entry->second;
    if (!added)
        return fixture;
    const Bytes plain = TextLikeData();
    const Bytes sealed = SealOnAllCores(plain, mode);
    fixture.sealed = Folder() / ("mode-" + std::to_string(mode) + ".bkp");
    fixture.payloads = Folder() / ("mode-" + std::to_string(mode) + ".payloads");
    fixture.plainCrc = Crc(0, plain);
    testing::SaveFile(fixture.sealed, sealed);
    testing::SaveFile(fixture.payloads, DecryptedPayloads(sealed, ReferenceToolFor(mode).lengthPrefixed));
    return fixture;
}

void SetBytes(benchmark::State &state, std::size_t copies = 1)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(copies * FileSize()));
}

void CheckOutput(benchmark::State &state, const fs::path &output, std::uint32_t expectedCrc)
{
    if (FileCrc(output) != expectedCrc)
        state.SkipWithError(("wrong output in " + output.string()).c_str());
}

unsigned WorkersOrDefault(std::int64_t workers)
{
    return workers ? unsigned(workers) : DefaultDecodeWorkers();
}

// Args: mode, workers (0: the default pool).
void BM_OpenSealedFile(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const unsigned workers = WorkersOrDefault(state.range(1));
    const TSealedFixture &fixture = SealedFixture(mode);
    const fs::path dest = Folder() / "restored.bin";
    const long residentBefore = StartMemoryWatch();
    for (auto _ : state)
        SealDecompressAndDecryptHugeFile(fixture.sealed, dest, AsBytes(kPin), kDefaultKeyHash, {}, workers);
    state.counters["peak_MiB"] = PeakRiseMiB(residentBefore);
    state.counters["workers"] = workers;
    SetBytes(state);
    CheckOutput(state, dest, fixture.plainCrc);
}

// Args: mode, copies run at once (0: one per default worker).
void BM_ReferenceTool(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const unsigned copies = WorkersOrDefault(state.range(1));
    const TSealedFixture &fixture = SealedFixture(mode);
    auto command = ReferenceToolFor(mode).command;
    command.push_back(fixture.payloads.string());
    std::vector<fs::path> outputs;
    for (unsigned i = 0; i < copies; ++i)
        outputs.push_back(Folder() / ("reference-" + std::to_string(i) + ".bin"));
    double peakMiB = 0;
    for (auto _ : state) {
        const auto run = bench::RunConcurrently(command, outputs);
        state.SetIterationTime(run.seconds);
        peakMiB = std::max(peakMiB, run.peakMiB);
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["copies"] = copies;
    SetBytes(state, copies);
    for (const auto &output : outputs)
        CheckOutput(state, output, fixture.plainCrc);
}

struct TDeltaFixture {
    fs::path reference;
    fs::path delta;
    std::uint32_t versionCrc = 0;
};

// The reference is the text-like file; in the new version every hundredth
// block of 64 KiB was rewritten, and comes as new bytes; the others are copied.
const TDeltaFixture &DeltaFixture()
{
    static const TDeltaFixture fixture = [] {
        TDeltaFixture made{Folder() / "reference.bin", Folder() / "version.delta"};
        const Bytes plain = TextLikeData();
        testing::TDeltaWriter writer;
        for (std::size_t offset = 0; offset < plain.size(); offset += kDeltaBlockSize) {
            const auto block =
                ByteSpan(plain).subspan(offset, std::min(kDeltaBlockSize, plain.size() - offset));
            const auto referenceLength = std::int32_t(block.size());
            if (offset / kDeltaBlockSize % kDeltaChangeEvery == kDeltaChangeEvery / 2) {
                Bytes changed(block.begin(), block.end());
                for (Byte &byte : changed)
                    byte ^= 0x20;
                writer.Literal(changed, referenceLength);
                made.versionCrc = Crc(made.versionCrc, changed);
            } else {
                const auto half = std::uint16_t(block.size() / 2);
                const auto rest = std::uint16_t(block.size() - half);
                writer.Copy(block, block, {}, {{half, 1, 1}, {rest, half + 1, half + 1}});
                made.versionCrc = Crc(made.versionCrc, block);
            }
        }
        writer.End();
        testing::SaveFile(made.reference, plain);
        testing::SaveFile(made.delta, writer.Data());
        return made;
    }();
    return fixture;
}

void BM_RebuildFromDelta(benchmark::State &state)
{
    const TDeltaFixture &fixture = DeltaFixture();
    const fs::path dest = Folder() / "rebuilt.bin";
    const long residentBefore = StartMemoryWatch();
    for (auto _ : state) {
        TFileSource delta(fixture.delta);
        TFileSource reference(fixture.reference);
        TFileSink output(dest);
        DeltaDecode(delta, reference, output);
    }
    state.counters["peak_MiB"] = PeakRiseMiB(residentBefore);
    SetBytes(state);
    CheckOutput(state, dest, fixture.versionCrc);
}

void Ours(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"mode", "workers"})
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

void Reference(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"mode", "copies"})->Unit(benchmark::kMillisecond)->UseManualTime();
}

// Each mode's runs side by side; the control with one copy per worker last.
BENCHMARK(BM_ReferenceTool)->Apply(Reference)->Args({kZlibMode, 1});
BENCHMARK(BM_OpenSealedFile)->Apply(Ours)->Args({kZlibMode, 1})->Args({kZlibMode, 0});
BENCHMARK(BM_ReferenceTool)->Apply(Reference)->Args({kZlibMode, 0});
BENCHMARK(BM_ReferenceTool)->Apply(Reference)->Args({kBzip2Mode, 1});
BENCHMARK(BM_OpenSealedFile)->Apply(Ours)->Args({kBzip2Mode, 1})->Args({kBzip2Mode, 0});
BENCHMARK(BM_ReferenceTool)->Apply(Reference)->Args({kBzip2Mode, 0});
BENCHMARK(BM_OpenSealedFile)->Apply(Ours)->Args({kPpmMode, 1})->Args({kPpmMode, 0});
BENCHMARK(BM_RebuildFromDelta)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
