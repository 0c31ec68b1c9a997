#pragma once
// Memory for the model's arena, one mapping per thread, reused by every block
// that thread codes. Pages are mapped lazily, so a block touches only the
// pages its model uses; the model never relies on their content.

#include "common/bytes.h"

#include <cstddef>

namespace talvo::ppm {

// At least `bytes` bytes for the calling thread's next block, or nullptr when
// the system refuses them. Valid until the thread's next call.
Byte *ArenaMemoryForThisThread(std::size_t bytes);

} // namespace talvo::ppm
