#pragma once
// RIPEMD-128 and RIPEMD-256 as published by their authors (Dobbertin,
// Bosselaers, Preneel). Used only to turn pass phrases into cipher keys.

#include "common/bytes.h"

#include <array>

namespace talvo {

std::array<Byte, 16> THash_RipeMD128(ByteSpan data);
std::array<Byte, 32> THash_RipeMD256(ByteSpan data);

} // namespace talvo
