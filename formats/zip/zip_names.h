#pragma once
// Stored item names to UTF-8: the header's name bytes under the OEM (850) or
// ANSI (1252) code page, or UTF-8 when general-purpose bit 11 says so; the
// Unicode name extra field ("NUCX", UTF-16LE) replaces either.

#include "common/bytes.h"

#include <optional>
#include <string>

namespace talvo::zip {

inline constexpr std::uint16_t kFlagUtf8Name = 0x0800;

// The name up to its first zero byte.
std::string DecodeStoredName(ByteSpan nameBytes, std::uint16_t flags, bool oemFileNames);

// The name of a Unicode name extra field's data, or nothing when its
// signature is not "NUCX". Characters beyond the data are left out.
std::optional<std::string> ParseUnicodeField(ByteSpan data);

} // namespace talvo::zip
