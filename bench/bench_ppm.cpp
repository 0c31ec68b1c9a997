// Decoding and encoding of a 16 MiB corpus of text and programs in each
// sealed PPM mode, coded as sealed buffers code it (one model per block of
// the mode's block size), beside 7-Zip's PPMd with the same order and memory
// on the same bytes in the same run. 7zz runs first; our rows then carry
// "x_7zz", their speed as a multiple of 7zz's. 7zz takes orders 2 to 32, so
// every mode's order is given to it unchanged. Both sides use one thread.

#include "mixed_corpus.h"
#include "sealed/seal_modes.h"
#include "sealed/sealed_buffer.h"
#include "sevenzip_ppmd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace {

using talvo::Bytes;
using talvo::bench::MixedCorpus;
using talvo::bench::SevenZipPpmd;

enum class Direction { Decode, Encode };

// 7zz's bytes per second, keyed by mode and direction, for our rows' ratio.
std::map<std::pair<int, Direction>, double> &SevenZipRates()
{
    static std::map<std::pair<int, Direction>, double> rates;
    return rates;
}

const SevenZipPpmd &SevenZip()
{
    static const SevenZipPpmd sevenZip(MixedCorpus());
    return sevenZip;
}

std::string ArchiveOf(int mode)
{
    return "mode" + std::to_string(mode) + ".7z";
}

void Finish(benchmark::State &state, int mode, Direction direction, double seconds)
{
    const auto bytes = double(MixedCorpus().size()) * double(state.iterations());
    state.SetBytesProcessed(std::int64_t(bytes));
    const auto rate = SevenZipRates().find({mode, direction});
    if (rate != SevenZipRates().end() && seconds > 0)
        state.counters["x_7zz"] = bytes / seconds / rate->second;
}

void SevenZipRun(benchmark::State &state, int mode, Direction direction)
{
    const talvo::SealMode setting = *talvo::SealModeOf(mode);
    const std::string archive = ArchiveOf(mode);
    if (direction == Direction::Decode &&
        !SevenZip().Encode(archive, setting.ppmOrder, setting.ppmMemoryMB)) {
        state.SkipWithError("7zz could not pack the corpus");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto seconds =
            direction == Direction::Decode
                ? SevenZip().Test(archive)
                : SevenZip().Encode("encoded_" + archive, setting.ppmOrder, setting.ppmMemoryMB);
        if (!seconds) {
            state.SkipWithError("7zz failed");
            return;
        }
        state.SetIterationTime(*seconds);
        total += *seconds;
    }
    SevenZipRates()[{mode, direction}] = double(MixedCorpus().size()) * double(state.iterations()) / total;
    state.SetBytesProcessed(std::int64_t(MixedCorpus().size()) * std::int64_t(state.iterations()));
}

Bytes Seal(int mode)
{
    Bytes sealed;
    talvo::SealCompressAndEncryptBuffer(MixedCorpus(), sealed, {}, mode, true);
    return sealed;
}

void Decode(benchmark::State &state, int mode)
{
    const Bytes sealed = Seal(mode);
    Bytes decoded;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!talvo::SealDecompressAndDecryptBuffer(sealed, decoded, {}) || decoded != MixedCorpus())
            state.SkipWithError("the corpus did not decode");
        benchmark::DoNotOptimize(decoded.data());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Finish(state, mode, Direction::Decode, elapsed.count());
    state.counters["packed_ratio"] = double(sealed.size()) / double(MixedCorpus().size());
}

void Encode(benchmark::State &state, int mode)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (Seal(mode).empty())
            state.SkipWithError("the corpus did not seal");
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Finish(state, mode, Direction::Encode, elapsed.count());
}

void SevenZipDecode(benchmark::State &state, int mode)
{
    SevenZipRun(state, mode, Direction::Decode);
}

void SevenZipEncode(benchmark::State &state, int mode)
{
    SevenZipRun(state, mode, Direction::Encode);
}

#define PPM_BENCHMARKS(name, mode)                                                                           \
    BENCHMARK_CAPTURE(SevenZipDecode, name, mode)->UseManualTime()->Unit(benchmark::kMillisecond);           \
    BENCHMARK_CAPTURE(Decode, name, mode)->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK_CAPTURE(SevenZipEncode, name, mode)->UseManualTime()->Unit(benchmark::kMillisecond);           \
    BENCHMARK_CAPTURE(Encode, name, mode)->Unit(benchmark::kMillisecond)

PPM_BENCHMARKS(mode3_order5_25MB, 3);
PPM_BENCHMARKS(mode4_order13_100MB, 4);
PPM_BENCHMARKS(mode6_order2_10MB, 6);

} // namespace
