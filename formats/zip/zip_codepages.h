#pragma once
// Single-byte code pages of stored ZIP names: OEM (850) and ANSI (1252).
// Bytes below 0x80 are ASCII in both.

#include "common/bytes.h"

#include <optional>

namespace talvo::zip {

char32_t Cp850ToUnicode(Byte value);
char32_t Cp1252ToUnicode(Byte value);
// The byte of a character in the code page; nothing when the page lacks it.
std::optional<Byte> UnicodeToCp850(char32_t c);
std::optional<Byte> UnicodeToCp1252(char32_t c);

} // namespace talvo::zip
