// Decoding and encoding of one 1 MiB PPM block in each sealed mode's setting
// (mode 3: order 5 / 25 MB, mode 4: order 13 / 100 MB, mode 6: order 2 / 10 MB).
// The block is half text (the system's licence texts) and half machine code
// (this program's own file), like a backup of documents and programs.

#include "ppm/ppm_codec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using talvo::Byte;
using talvo::Bytes;

constexpr std::size_t kBlockSize = 1 << 20;

void AppendFile(Bytes &data, const std::filesystem::path &path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    Bytes content(std::istreambuf_iterator<char>(in), {});
    content.resize(std::min(content.size(), limit - data.size()));
    data.insert(data.end(), content.begin(), content.end());
}

const Bytes &MixedBlock()
{
    static const Bytes block = [] {
        Bytes data;
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator("/usr/share/common-licenses", error))
            if (entry.is_regular_file() && data.size() < kBlockSize / 2)
                AppendFile(data, entry.path(), kBlockSize / 2);
        AppendFile(data, "/proc/self/exe", kBlockSize);
        for (std::size_t i = 0; data.size() < kBlockSize; ++i)
            data.push_back(Byte("fallback text when the files are missing\n"[i % 41]));
        return data;
    }();
    return block;
}

Bytes Compress(const Bytes &source, int memoryMB, int order)
{
    Bytes block(source.size() + source.size() / 8 + 256);
    block.resize(talvo::PPMCompressBlock(source, block, memoryMB, order));
    return block;
}

void Decode(benchmark::State &state, int order, int memoryMB)
{
    const Bytes &source = MixedBlock();
    const Bytes block = Compress(source, memoryMB, order);
    Bytes decoded(source.size());
    for (auto _ : state) {
        if (talvo::PPMDecompressBlock(block, decoded) != source.size())
            state.SkipWithError("the block did not decode");
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
    state.counters["packed_ratio"] = double(block.size()) / double(source.size());
}

void Encode(benchmark::State &state, int order, int memoryMB)
{
    const Bytes &source = MixedBlock();
    for (auto _ : state)
        benchmark::DoNotOptimize(Compress(source, memoryMB, order));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
}

BENCHMARK_CAPTURE(Decode, mode3_order5_25MB, 5, 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, mode4_order13_100MB, 13, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, mode6_order2_10MB, 2, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, mode3_order5_25MB, 5, 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, mode4_order13_100MB, 13, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, mode6_order2_10MB, 2, 10)->Unit(benchmark::kMillisecond);

} // namespace
