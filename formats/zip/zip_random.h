#pragma once
// Unpredictable bytes for AES salts and classic encryption headers.

#include "common/bytes.h"

namespace talvo::zip {

// From OpenSSL's RAND_bytes; throws std::runtime_error when it fails.
void FillRandom(MutableByteSpan out);

} // namespace talvo::zip
