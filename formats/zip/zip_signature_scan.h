#pragma once
// Forward search for a 4-byte record signature in the archive. The scanner
// keeps its window between calls, so walking every hit of a file reads each
// byte about once, however many signatures the file holds.

#include "zip/zip_file.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace talvo::zip {

class TSignatureScanner {
public:
    // minimumAfter: bytes (signature included) that must remain from a hit.
    TSignatureScanner(const TZipFile &file, std::uint32_t signature, std::size_t window,
                      std::size_t minimumAfter);

    // Position of the first hit at or after `from`.
    std::optional<std::uint64_t> Next(std::uint64_t from);

private:
    bool Holds(std::uint64_t from) const;

    const TZipFile &file_;
    std::uint32_t signature_;
    std::size_t minimumAfter_;
    std::uint64_t size_;
    std::vector<Byte> window_;
    std::uint64_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
};

} // namespace talvo::zip
