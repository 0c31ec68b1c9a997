/*
 * Fills a buffer from OpenSSL's random generator, throwing when it fails or the length exceeds
 * int.
 */
#include "zip/zip_random.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace talvo::zip {

void FillRandom(MutableByteSpan out)
{
    if (out.size() > std::size_t(INT_MAX) || RAND_bytes(out.data(), int(out.size())) != 1)
        throw std::runtime_error("no random bytes available");
}

} // namespace talvo::zip
