#pragma once
// Text forms of byte strings. Only the hexadecimal form (number 16) exists:
// it is the form in which sealed strings are stored.

#include "common/bytes.h"

#include <string>
#include <string_view>

namespace talvo {

inline constexpr int kFormatCopy = 1;
inline constexpr int kFormatHex = 16;

// Empty input or format 0 gives empty output; an unknown format raises
// EStringFormat "String Format \"%d\" not exists.".
std::string ConvertToFormat(ByteSpan data, int format);
// Raises EStringFormat "Input is not an valid Hexadecimal Format." on a
// character outside the form's table.
Bytes ConvertFromFormat(std::string_view text, int format);

} // namespace talvo
