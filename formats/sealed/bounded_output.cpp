#include "sealed/seal_codecs.h"

#include <algorithm>

namespace talvo {

namespace {
constexpr std::size_t kFirstGuessMin = 64 * 1024;
}

// One byte of slack past the limit shows a stream that wants more than it may have.
BoundedOutput::BoundedOutput(std::uint32_t limit, std::size_t inputSize) : limit_(std::size_t(limit) + 1)
{
    // Most payloads expand a few times; start there and double, never past the limit.
    buffer_.resize(std::min<std::size_t>(limit_, std::max(kFirstGuessMin, inputSize * 4)));
}

MutableByteSpan BoundedOutput::RoomAfter(std::size_t used)
{
    if (used == buffer_.size() && buffer_.size() < limit_)
        buffer_.resize(std::min(limit_, std::max<std::size_t>(buffer_.size() * 2, 1)));
    return MutableByteSpan(buffer_).subspan(used);
}

Bytes BoundedOutput::Take(std::size_t used)
{
    // No shrink: the buffer lives only as long as one sealed buffer's data,
    // and shrinking would copy it once more.
    buffer_.resize(used);
    return std::move(buffer_);
}

} // namespace talvo
