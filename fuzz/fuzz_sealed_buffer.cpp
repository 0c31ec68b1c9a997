// Opens arbitrary bytes as a sealed buffer, with and without a pass phrase
// and under both key hashes; a valid buffer must also survive a reseal.
#include "sealed/seal_error.h"
#include "sealed/sealed_buffer.h"

#include <cstdlib>

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ByteSpan input(data, size);
    // The first byte picks the pass phrase and key hash, so the fuzzer reaches both.
    const bool withPass = size > 0 && (data[0] & 1);
    const TKeyHash keyHash = size > 0 && (data[0] & 2) ? TKeyHash::RipeMD128 : TKeyHash::RipeMD256;
    const ByteSpan sealed = size > 0 ? input.subspan(1) : input;
    const ByteSpan pass = withPass ? AsBytes("Backup-PIN") : ByteSpan();

    Bytes plain;
    bool opened = false;
    try {
        opened = SealDecompressAndDecryptBuffer(sealed, plain, pass, keyHash);
    } catch (const ESealError &) {
        return 0;
    }
    if (!opened || plain.empty())
        return 0;

    Bytes resealed, reopened;
    const int mode = sealed[16] <= 9 && sealed[16] != 3 && sealed[16] != 4 && sealed[16] != 6 ? sealed[16] : 0;
    if (!SealCompressAndEncryptBuffer(plain, resealed, pass, mode, false, keyHash) ||
        !SealDecompressAndDecryptBuffer(resealed, reopened, pass, keyHash) || reopened != plain)
        std::abort();
    return 0;
}
