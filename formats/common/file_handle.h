#pragma once
// An open file of the operating system. With file_system.h, the only place
// where the formats library calls the system's file interface; a port
// replaces file_handle.cpp alone.
//
// Reads and writes always move the whole span: a call the system interrupts
// or cuts short is carried on, so callers never see partial transfers except
// at the end of a file.

#include "common/bytes.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

namespace talvo {

class TFileHandle {
public:
    enum class TOpen {
        Read,             // an existing file, for reading
        CreateOrTruncate, // for writing, replacing any file of that name
        CreateNew,        // for reading and writing; fails when the name exists, even as a link
    };

    // An invalid handle: every call fails.
    TFileHandle() = default;
    // `permissions` apply to a created file, less the process's mask. On
    // failure the handle is invalid and Error() tells why.
    TFileHandle(const std::filesystem::path &path, TOpen how, std::uint32_t permissions = 0666);
    ~TFileHandle();
    TFileHandle(TFileHandle &&other) noexcept;
    TFileHandle &operator=(TFileHandle &&other) noexcept;
    TFileHandle(const TFileHandle &) = delete;
    TFileHandle &operator=(const TFileHandle &) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    // The system's error number of the last call that failed.
    int Error() const { return error_; }

    // Fills `into` from the current position or from `offset`; returns how
    // many bytes were read (fewer only at the end of the file), nothing on a
    // read error.
    std::optional<std::size_t> Read(MutableByteSpan into);
    std::optional<std::size_t> ReadAt(std::uint64_t offset, MutableByteSpan into) const;
    // True when every byte was written.
    bool Write(ByteSpan bytes);
    bool WriteAt(std::uint64_t offset, ByteSpan bytes);

    std::optional<std::uint64_t> Size() const;
    bool SeekTo(std::uint64_t position);
    bool TruncateTo(std::uint64_t size);
    // Permission bits only (0777); set-id, sticky and type bits are dropped.
    bool SetPermissions(std::uint32_t permissions);
    bool SetModifiedTime(std::time_t modified);
    // Hints that the file is read or written once from start to end.
    void HintSequential();
    // Waits until the file's data are on the disk.
    bool Flush();
    // Takes the file's lock for this open file without waiting: false when
    // another open file, of this process or of another, holds it. The lock
    // goes when the handle closes, or with the process.
    bool TryLock();
    // Whether `path` still names this open file itself (not a link to it, and
    // not another file put in its place).
    bool IsAt(const std::filesystem::path &path) const;
    // False when the system reports that written data may be lost; the
    // handle is invalid afterwards either way.
    bool Close();

private:
    bool Succeeded(bool done) const;

    int descriptor_ = -1;
    mutable int error_ = 0;
};

} // namespace talvo
