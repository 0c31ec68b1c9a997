/*
 * Times OpenSSL's AES-256-ECB decryption over one 1 MiB buffer with a fixed key, so its
 * bytes-per-second rate can be printed next to our own decoders in the same run.
 */
#pragma once
// OpenSSL's AES-256-ECB decryption of 1 MiB: the yardstick printed beside
// our own decoders, measured in the same run so that the ratio means something.

#include "common/bytes.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>

namespace talvo::bench {

inline constexpr std::size_t kReferenceSize = 1 << 20;

inline void BM_OpenSsl_Aes256EcbDecrypt(benchmark::State &state)
{
    // The deleter frees the context on every return, the error paths included.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
    Byte key[32] = {};
    for (std::size_t i = 0; i < sizeof key; ++i) {
        key[i] = Byte(i * 11 + 3);
    }
    // With ECB and a null IV, only the key is set here; key[0] is 3 and key[1] is 14, and no byte
    // is zero.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1) {
        state.SkipWithError("EVP_DecryptInit_ex failed");
        return;
    }
    // With padding off, every 16-byte block of the 1 MiB buffer comes out of each update, and none
    // is held back for a final padding check.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Bytes data(kReferenceSize);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = Byte(i * 131 + (i >> 8));
    }
    for (auto _ : state) {
        int written = 0;
        // Decrypts in place, so each iteration works on the previous iteration's output; the rate
        // does not depend on the content.
        if (EVP_DecryptUpdate(ctx.get(), data.data(), &written, data.data(), int(data.size())) != 1) {
            state.SkipWithError("EVP_DecryptUpdate failed");
            break;
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kReferenceSize));
}

} // namespace talvo::bench
