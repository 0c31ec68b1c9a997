#pragma once
// Stored item names to UTF-8: the header's name bytes under the OEM (850) or
// ANSI (1252) code page, or UTF-8 when general-purpose bit 11 says so; the
// Unicode name extra field ("NUCX", UTF-16LE) replaces either. Writing
// takes the same forms the other way.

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

// The header bytes of a name: UTF-8 when the flags carry bit 11; otherwise
// each character in the ANSI code page (1252) and, with oemFileNames, then in
// the OEM code page (850). A character a page lacks becomes "?": the Unicode
// name field keeps the exact name.
Bytes EncodeStoredName(std::string_view utf8Name, std::uint16_t flags, bool oemFileNames);

// The data of a Unicode name extra field: "NUCX", the number of UTF-16 code
// units, then the units (little-endian).
Bytes MakeUnicodeField(std::string_view utf8Name);

// The common Unicode path extra field: version 1, the CRC-32 of the header's
// name bytes, then the name in UTF-8. Tools that do not know the field above
// take an accented name from this one instead of the code-page bytes.
Bytes MakeUnicodePathField(ByteSpan storedName, std::string_view utf8Name);

} // namespace talvo::zip
