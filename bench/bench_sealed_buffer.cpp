// Opening a 1 MiB sealed buffer in each non-PPM mode, beside OpenSSL's
// AES-256-ECB decryption of the same size in the same run.
#include "sealed/sealed_buffer.h"

#include "openssl_reference.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace talvo;

constexpr std::size_t kSize = bench::kReferenceSize;

// Half text, half random: closer to real backups than either alone.
Bytes MixedData()
{
    Bytes data(kSize);
    std::mt19937 rng(7);
    const std::string words = "sauvegarde version fichier backup delta ";
    for (std::size_t i = 0; i < kSize; ++i)
        data[i] = i < kSize / 2 ? Byte(words[(i * 7 + i / 13) % words.size()]) : Byte(rng());
    return data;
}

void OpenSealedBuffer(benchmark::State &state)
{
    const int mode = int(state.range(0));
    Bytes sealed, plain;
    if (!SealCompressAndEncryptBuffer(MixedData(), sealed, AsBytes("Backup-PIN"), mode, false)) {
        state.SkipWithError("sealing failed");
        return;
    }
    for (auto _ : state) {
        if (!SealDecompressAndDecryptBuffer(sealed, plain, AsBytes("Backup-PIN")))
            state.SkipWithError("opening failed");
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSize));
}
BENCHMARK(OpenSealedBuffer)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Arg(5)->Arg(7)->Arg(8)->Arg(9);

BENCHMARK(bench::BM_OpenSsl_Aes256EcbDecrypt);

} // namespace
