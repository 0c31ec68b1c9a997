#pragma once
// Where an entry's decoded bytes go: a file being extracted, or nowhere
// (TNullStream) while testing.

#include "common/bytes.h"

namespace talvo::zip {

class TZipOutput {
public:
    virtual ~TZipOutput() = default;
    // Takes all of data or throws (a failed write is never silently short).
    virtual void Write(ByteSpan data) = 0;
};

class TNullStream final : public TZipOutput {
public:
    void Write(ByteSpan) override {}
};

} // namespace talvo::zip
