#pragma once
// The digest that turns a pass phrase into a cipher key. The value is the id
// recorded in a sealed buffer's header. Every key setup takes it as a
// parameter: there is no process-wide selection to race on.

#include <cstdint>

namespace talvo {

enum class TKeyHash : std::uint8_t {
    RipeMD128 = 1,
    RipeMD256 = 2,
};

inline constexpr TKeyHash kDefaultKeyHash = TKeyHash::RipeMD256;

} // namespace talvo
