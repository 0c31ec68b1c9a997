/*
 * Finds successive occurrences of a 4-byte signature by reading the file in fixed-size windows
 * kept in window_. A window is reused whenever the next search starts inside it. Next can be
 * called again from just past a hit and continues in the same buffer.
 */
#include "zip/zip_signature_scan.h"

namespace talvo::zip {

TSignatureScanner::TSignatureScanner(const TZipFile &file, std::uint32_t signature, std::size_t window,
                                     std::size_t minimumAfter)
    : file_(file), signature_(signature), minimumAfter_(minimumAfter), size_(file.Size()), window_(window)
{
}

bool TSignatureScanner::Holds(std::uint64_t from) const
{
    // windowLength_ starts at 0, so nothing counts as held before the first read.
    return from >= windowStart_ && from + 4 <= windowStart_ + windowLength_;
}

std::optional<std::uint64_t> TSignatureScanner::Next(std::uint64_t from)
{
    while (from + 4 <= size_) {
        if (!Holds(from)) {
            windowStart_ = from;
            windowLength_ = file_.ReadAt(from, window_);
            if (windowLength_ < 4)
                return std::nullopt;
        }
        for (std::size_t i = std::size_t(from - windowStart_); i + 4 <= windowLength_; ++i) {
            if (ReadU32LE(window_.data() + i) != signature_)
                continue;
            const std::uint64_t hit = windowStart_ + i;
            if (size_ - hit < minimumAfter_)
                return std::nullopt; // later hits have even fewer bytes after them
            return hit;
        }
        // With a 4096-byte window at 0, the next search starts at 4093, so a signature occupying
        // 4093 to 4096 is found in the next window.
        from = windowStart_ + windowLength_ - 3; // the next window re-reads the last three bytes
    }
    return std::nullopt;
}

} // namespace talvo::zip
