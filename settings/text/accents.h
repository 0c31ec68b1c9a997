#pragma once
// Accent repair between Windows-1252 and UTF-8 for the 26 accented letters
// of French and German names plus the euro sign; any other byte is left as
// it is. Replacements run over the whole text, letter by letter, in a fixed
// order, so the results match the backup program's byte for byte.

#include <string>
#include <string_view>

namespace talvo {

std::string Utf8AccentsToLatin1(std::string_view text);
std::string Utf8AccentsToAscii(std::string_view text);
std::string Latin1AccentsToUtf8(std::string_view text);
std::string Latin1AccentsToAscii(std::string_view text);

// True when every byte lies between 32 and 127.
bool IsPlainAscii(std::string_view text);

} // namespace talvo
