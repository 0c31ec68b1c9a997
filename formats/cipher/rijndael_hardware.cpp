// Run-time choice of the AES-instruction transforms. Built without the AES
// flags: it must run on every processor.

#include "cipher/rijndael_block.h"

namespace talvo::rijndael {

const BlockTransforms *HardwareTransforms()
{
#ifdef TALVO_HAVE_AESNI
    static const bool available = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return available ? &kAesNiTransforms : nullptr;
#else
    return nullptr;
#endif
}

} // namespace talvo::rijndael
