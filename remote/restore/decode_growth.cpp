#include "restore/decode_growth.h"

#include <algorithm>
#include <cmath>

namespace talvo {

void TDecodeGrowth::Note(std::uint64_t fetched, std::uint64_t written)
{
    // Neither size is zero for a real version; a zero would not divide.
    const double growth = double(std::max<std::uint64_t>(written, 1)) / double(std::max<std::uint64_t>(fetched, 1));
    double most = most_.load();
    while (growth > most && !most_.compare_exchange_weak(most, growth)) {
    }
}

std::optional<std::uint64_t> TDecodeGrowth::Of(std::uint64_t fetched) const
{
    const double most = most_.load();
    if (most <= 0)
        return std::nullopt;
    return std::uint64_t(std::ceil(most * double(fetched)));
}

} // namespace talvo
