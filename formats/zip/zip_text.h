#pragma once
// UTF-8 helpers for item names: names are held as UTF-8 with "/" separators.

#include "common/bytes.h"

#include <string>
#include <string_view>

namespace talvo::zip {

void AppendUtf8(std::string &out, char32_t codePoint);

// Decodes UTF-8; false when the bytes are not well-formed UTF-8.
bool DecodeUtf8(ByteSpan bytes, std::u32string &out);

std::string EncodeUtf8(std::u32string_view text);

// Locale-independent lower-casing of ASCII and the Latin-1 letters: what
// the name index and the mask matching compare.
char32_t LowerCase(char32_t c);
std::u32string LowerCaseUtf8(std::string_view utf8);

} // namespace talvo::zip
