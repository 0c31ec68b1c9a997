#pragma once
// Exceptions of the cipher framework, with the texts its callers match on.

#include <stdexcept>
#include <string>

namespace talvo {

class EProtection : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EStringFormat : public EProtection {
public:
    using EProtection::EProtection;
};

class ECipherException : public EProtection {
public:
    enum Code { errGeneric = 0, errInvalidKey = 1, errInvalidKeySize = 2, errNotInitialized = 3 };

    ECipherException(const std::string &message, int code) : EProtection(message), code_(code) {}
    int ErrorCode() const noexcept { return code_; }

private:
    int code_;
};

} // namespace talvo
