/*
 * Copies the pattern byte by byte. "%s" and "%d" take the arguments in order through `next`, and
 * "%%" becomes one "%". For example, "%d%%" with {"5"} gives "5%".
 */
#include "common/placeholders.h"

namespace talvo {

std::string FillPlaceholders(std::string_view pattern, std::span<const std::string> arguments)
{
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A "%" at the very end sees '\0' here and is copied as it is.
        const char kind = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] != '%' || (kind != 's' && kind != 'd' && kind != '%')) {
            result += pattern[i];
            continue;
        }
        if (kind == '%')
            result += '%';
        else if (next < arguments.size())
            result += arguments[next++];
        ++i;
    }
    return result;
}

} // namespace talvo
