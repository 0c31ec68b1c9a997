#pragma once
// Files as byte streams. The only place where the formats library calls the
// operating system's file interface; a port replaces file_stream.cpp alone.

#include "common/byte_stream.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace talvo {

// A file opened for sequential reading; others may keep reading and writing it.
class TFileSource final : public TByteSource {
public:
    explicit TFileSource(const std::filesystem::path &path);
    ~TFileSource() override;
    TFileSource(const TFileSource &) = delete;
    TFileSource &operator=(const TFileSource &) = delete;

    // False when the file could not be opened; every other call then fails.
    bool IsOpen() const { return descriptor_ >= 0; }
    std::size_t Read(MutableByteSpan into) override;
    std::optional<std::uint64_t> Size() const;
    bool SeekTo(std::uint64_t position);

private:
    int descriptor_ = -1;
};

// A file created empty for writing, replacing any file of that name.
class TFileSink final : public TByteSink {
public:
    explicit TFileSink(const std::filesystem::path &path);
    ~TFileSink() override;
    TFileSink(const TFileSink &) = delete;
    TFileSink &operator=(const TFileSink &) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    bool Write(ByteSpan bytes) override;
    // False when the system reports that written data may be lost; later calls do nothing.
    bool Close();

private:
    int descriptor_ = -1;
};

} // namespace talvo
