#pragma once
// Matching item names against the archiver's masks: case-insensitive, "*"
// any run, "?" one character; "*.*" matches every name, also one without a
// dot; a mask ending in "." matches only names without an extension.

#include <string_view>

namespace talvo::zip {

bool MatchesMask(std::string_view name, std::string_view mask);

} // namespace talvo::zip
