#pragma once
// Reads a sealed file (sealed_file_header.h) into the plain file: checks the
// pass phrase against the header's check block, then opens the sealed
// buffers in order and appends each one's bytes to the destination.

#include "cipher/key_hash.h"
#include "common/bytes.h"
#include "sealedfile/buffer_decode_pool.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace talvo {

enum class THugeFileResult {
    Completed,
    Cancelled, // the handler stopped the read; the destination holds the buffers written so far
};

// Called after each buffer is written, on the calling thread, with the share
// of the source consumed so far as a whole percentage. `cancel` is false on
// entry; setting it stops the read.
using THugeFileProgressEvent = std::function<void(int percentDone, bool &cancel)>;

// 100 x position / size rounded to the nearest whole number, halves to even.
int HugeFilePercent(std::uint64_t position, std::uint64_t size);

// Raises ESealError with the file's error text on every failure; once the
// destination has been created, a failure also deletes it. A cancelled read
// leaves the partial destination, so callers that must not expose it give a
// temporary name and rename it over the target only on Completed.
//
// Buffers are opened on up to `workers` threads, read and written in order:
// the output, the progress calls and the first error are those of a
// one-by-one read.
THugeFileResult SealDecompressAndDecryptHugeFile(const std::filesystem::path &sourceFile,
                                                 const std::filesystem::path &destFile, ByteSpan passPhrase,
                                                 TKeyHash keyHash,
                                                 const THugeFileProgressEvent &onProgress = {},
                                                 unsigned workers = DefaultDecodeWorkers());

} // namespace talvo
