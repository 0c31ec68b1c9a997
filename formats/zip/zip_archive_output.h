#pragma once
// The archive a commit writes: a temporary file beside the archive, renamed
// over it only by Commit, so a failed or cancelled commit leaves the archive
// as it was. Data are appended; a local header is rewritten in place once
// its entry's sizes are known.

#include "common/replacement_file.h"
#include "zip/zip_file.h"

#include <cstdint>
#include <filesystem>

namespace talvo::zip {

class TZipArchiveOutput {
public:
    // Throws std::system_error when the temporary file cannot be created.
    explicit TZipArchiveOutput(const std::filesystem::path &archive);

    std::uint64_t Position() const { return size_; }
    // Both throw std::system_error when the data cannot all be written.
    void Append(ByteSpan data);
    void WriteAt(std::uint64_t offset, ByteSpan data);
    // Appends `length` bytes of `file` from `offset`; false when the file
    // holds fewer.
    bool AppendFrom(const TZipFile &file, std::uint64_t offset, std::uint64_t length);
    // Drops what was written from `size` on (an entry that failed).
    void TruncateTo(std::uint64_t size);
    // Gives the file the archive's permission bits, flushes it to the disk
    // when asked, and renames it over the archive.
    void Commit(bool flush);

private:
    std::filesystem::path archive_;
    TReplacementFile output_;
    std::uint64_t size_ = 0;
};

} // namespace talvo::zip
