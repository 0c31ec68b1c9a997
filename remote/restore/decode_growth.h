#pragma once
// How much larger than its fetched version a decode's output has been, at
// most, over a job's walks: what the lanes keep room for where the
// destination shares the temp folder's disk. Any thread.

#include <atomic>
#include <cstdint>
#include <optional>

namespace talvo {

class TDecodeGrowth {
public:
    // A version of `fetched` bytes decoded into `written`.
    void Note(std::uint64_t fetched, std::uint64_t written);
    // What a version of `fetched` bytes may write; none before any decode.
    std::optional<std::uint64_t> Of(std::uint64_t fetched) const;

private:
    std::atomic<double> most_ = 0; // written per fetched byte; 0 before any
};

} // namespace talvo
