#pragma once
// Single-byte code pages of stored ZIP names: OEM (850) and ANSI (1252).
// Bytes below 0x80 are ASCII in both.

#include "common/bytes.h"

namespace talvo::zip {

char32_t Cp850ToUnicode(Byte value);
char32_t Cp1252ToUnicode(Byte value);

} // namespace talvo::zip
