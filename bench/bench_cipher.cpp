// Mode-0 decryption of 1 MiB with a RIPEMD-256 key (14 rounds) on the
// table-driven and the AES-instruction paths, beside OpenSSL's AES-256-ECB
// decryption of the same 1 MiB, so that one run gives the ratio.

#include "cipher/cipher_rijndael.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>

namespace {

using talvo::Byte;
using talvo::Bytes;
using talvo::TCipher_Rijndael;

constexpr std::size_t kBufferSize = 1 << 20;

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

void BM_OpenSsl_Aes256EcbDecrypt(benchmark::State &state)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
    Byte key[32] = {};
    for (std::size_t i = 0; i < sizeof key; ++i) {
        key[i] = Byte(i * 11 + 3);
    }
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1) {
        state.SkipWithError("EVP_DecryptInit_ex failed");
        return;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Bytes data = TestData();
    for (auto _ : state) {
        int written = 0;
        if (EVP_DecryptUpdate(ctx.get(), data.data(), &written, data.data(), int(data.size())) != 1) {
            state.SkipWithError("EVP_DecryptUpdate failed");
            break;
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBufferSize));
}

BENCHMARK(BM_Mode0Decode_Software);
BENCHMARK(BM_Mode0Decode_AesNi);
BENCHMARK(BM_OpenSsl_Aes256EcbDecrypt);

} // namespace
