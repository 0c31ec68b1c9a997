#pragma once
// Messages with "%s" and "%d" placeholders: the error table of the archiver
// and the catalogue's texts are written that way.

#include <span>
#include <string>
#include <string_view>

namespace talvo {

// Fills each "%s" and "%d" with the next argument, in order; a placeholder
// without an argument left becomes empty. "%%" gives one "%", and any other
// "%" stays as it is. Works on UTF-8 as well, whose multi-byte characters
// never hold a "%" byte.
std::string FillPlaceholders(std::string_view pattern, std::span<const std::string> arguments);

} // namespace talvo
