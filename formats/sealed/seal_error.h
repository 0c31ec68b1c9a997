#pragma once
// Errors the sealed containers raise with fixed English texts; callers
// recognise some of them by their words ("Invalid password").

#include <stdexcept>

namespace talvo {

class ESealError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char *kSealLengthMessage =
    "SealDecompressAndDecryptBuffer error: Invalid length of compressed data";

} // namespace talvo
