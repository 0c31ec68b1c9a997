#pragma once
// Errors the sealed containers raise with fixed English texts; callers
// recognise some of them by their words ("Invalid password").

#include <stdexcept>
#include <string>

namespace talvo {

class ESealError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A failure of the system's file interface keeps its error number, so that
    // a caller can tell a full disk (ENOSPC) from a damaged file.
    ESealError(const std::string &message, int systemError)
        : std::runtime_error(message), systemError_(systemError)
    {
    }
    int SystemError() const { return systemError_; }

private:
    int systemError_ = 0;
};

inline constexpr const char *kSealLengthMessage =
    "SealDecompressAndDecryptBuffer error: Invalid length of compressed data";

} // namespace talvo
