#pragma once
// A file is never rewritten in place: its new contents go to a temporary
// file in the same folder, which is renamed over it only once complete. A
// reader, or a crash or failure in the middle, sees the old file or the new
// one, whole; a failure leaves an existing file untouched.

#include "common/bytes.h"
#include "common/file_handle.h"

#include <cstdint>
#include <filesystem>

namespace talvo {

class TReplacementFile {
public:
    enum class TFlush {
        ToDisk,  // the data and the rename are on the disk when Commit returns
        Skipped, // left to the system (the caller chose speed)
    };

    // Creates a new, empty temporary file beside `target` with `permissions`
    // (less the process's mask); its name collides neither with another
    // replacement in the same folder nor with an existing file. Throws
    // std::system_error when it cannot.
    TReplacementFile(const std::filesystem::path &target, std::uint32_t permissions);
    // Removes the temporary file unless it was committed.
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile &) = delete;
    TReplacementFile &operator=(const TReplacementFile &) = delete;

    const std::filesystem::path &Path() const { return temporary_; }
    // The open temporary file, for writing.
    TFileHandle &File() { return file_; }
    // Flushes and closes the temporary file, renames it over the target and
    // flushes the folder. Throws std::system_error; the target is then as it
    // was and the temporary file is removed by the destructor.
    void Commit(TFlush flush = TFlush::ToDisk);

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    TFileHandle file_;
    bool committed_ = false;
};

// Replaces the file's contents with `bytes` through a TReplacementFile.
// Throws std::system_error; the old file is then left as it was.
void ReplaceFileContents(const std::filesystem::path &path, ByteSpan bytes, std::uint32_t permissions);

} // namespace talvo
