#pragma once
// Files as byte streams.

#include "common/byte_stream.h"
#include "common/file_handle.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace talvo {

// A file opened for sequential reading; others may keep reading and writing it.
class TFileSource final : public TByteSource {
public:
    explicit TFileSource(const std::filesystem::path &path);

    // False when the file could not be opened; every other call then fails.
    bool IsOpen() const { return file_.IsOpen(); }
    std::size_t Read(MutableByteSpan into) override;
    std::optional<std::uint64_t> Size() const;
    bool SeekTo(std::uint64_t position);

private:
    TFileHandle file_;
};

// A file created empty for writing, replacing any file of that name.
class TFileSink final : public TByteSink {
public:
    explicit TFileSink(const std::filesystem::path &path);

    bool IsOpen() const { return file_.IsOpen(); }
    bool Write(ByteSpan bytes) override;
    // False when the system reports that written data may be lost; later calls do nothing.
    bool Close();
    // The system's error number of the last call that failed.
    int Error() const { return file_.Error(); }

private:
    TFileHandle file_;
};

} // namespace talvo
