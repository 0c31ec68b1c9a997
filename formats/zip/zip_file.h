#pragma once
// The archive file: positioned reads of an open file, failures as exceptions.

#include "common/bytes.h"
#include "common/file_handle.h"

#include <cstdint>
#include <filesystem>

namespace talvo::zip {

class TZipFile {
public:
    enum class Mode { Read, CreateNew };

    // Throws std::system_error when the file cannot be opened or created.
    TZipFile(const std::filesystem::path &path, Mode mode);

    std::uint64_t Size() const;
    // Reads up to buffer.size() bytes at offset; returns how many were read
    // (fewer only at the end of the file).
    std::size_t ReadAt(std::uint64_t offset, MutableByteSpan buffer) const;
    // Reads exactly buffer.size() bytes or returns false.
    bool ReadExactAt(std::uint64_t offset, MutableByteSpan buffer) const;
    void Append(ByteSpan data);

private:
    TFileHandle file_;
};

} // namespace talvo::zip
