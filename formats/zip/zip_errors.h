#pragma once
// The archiver's one exception class: a native error number (0-62) that maps
// to one of the fixed English texts, and the message built from it.

#include "zip/zip_native_errors.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace talvo::zip {

class EZipException : public std::runtime_error {
public:
    // componentName is the archiver's name ("" when the raiser has none);
    // argument fills the text's one "%s" placeholder, when it has one.
    explicit EZipException(int nativeError, const std::string &componentName = {},
                           const std::string &argument = {});
    // For the texts with two placeholders, filled in order.
    EZipException(int nativeError, const std::string &componentName, const std::string &first,
                  const std::string &second);

    int NativeError() const { return nativeError_; }
    // Index of the message text in the table; what the failure event reports.
    int ErrorCode() const { return errorCode_; }

private:
    EZipException(int nativeError, const std::string &componentName,
                  const std::vector<std::string> &arguments);

    int nativeError_;
    int errorCode_;
};

// The plain (unformatted) text of a native error, and its index in the table.
int ZipErrorCodeOf(int nativeError);
const char *ZipErrorText(int errorCode);

} // namespace talvo::zip
