// Mode-0 decryption of 1 MiB with a RIPEMD-256 key (14 rounds) on the
// table-driven and the AES-instruction paths, beside OpenSSL's AES-256-ECB
// decryption of the same 1 MiB, so that one run gives the ratio.

#include "cipher/cipher_rijndael.h"

#include "openssl_reference.h"

#include <benchmark/benchmark.h>

namespace {

using talvo::Byte;
using talvo::Bytes;
using talvo::TCipher_Rijndael;

constexpr std::size_t kBufferSize = talvo::bench::kReferenceSize;

Bytes TestData()
{
    Bytes data(kBufferSize);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = Byte(i * 131 + (i >> 8));
    }
    return data;
}

void DecodeMode0(benchmark::State &state, bool software)
{
    if (!software && !TCipher_Rijndael::HardwareAvailable()) {
        state.SkipWithError("the processor has no AES instructions");
        return;
    }
    TCipher_Rijndael::ForceSoftware(software);
    Bytes data = TestData();
    TCipher_Rijndael cipher(talvo::AsBytes("benchmark pass phrase"), talvo::TKeyHash::RipeMD256);
    for (auto _ : state) {
        cipher.DecodeBuffer(data, data);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    TCipher_Rijndael::ForceSoftware(false);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBufferSize));
}

void BM_Mode0Decode_Software(benchmark::State &state)
{
    DecodeMode0(state, true);
}

void BM_Mode0Decode_AesNi(benchmark::State &state)
{
    DecodeMode0(state, false);
}

BENCHMARK(BM_Mode0Decode_Software);
BENCHMARK(BM_Mode0Decode_AesNi);
BENCHMARK(talvo::bench::BM_OpenSsl_Aes256EcbDecrypt);

} // namespace
