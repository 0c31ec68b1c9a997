#pragma once
// The local end of a transfer: a file opened by path, read or written in large
// blocks. Failures are ESftpError with the local-file origin, so a local problem can
// never read like a remote one.

#include <cstdint>
#include <filesystem>
#include <span>

namespace talvo {

// A name beside the file for writing it in full before a rename, unique to this
// process so that two programs never write the same temporary file.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path &file);

class TLocalFile {
public:
    static TLocalFile OpenForReading(const std::filesystem::path &path);
    // Truncated, or kept with the position at its end when `keep` is set (resume).
    static TLocalFile OpenForWriting(const std::filesystem::path &path, bool keep);

    TLocalFile(TLocalFile &&other) noexcept;
    TLocalFile &operator=(TLocalFile &&) = delete;
    TLocalFile(const TLocalFile &) = delete;
    TLocalFile &operator=(const TLocalFile &) = delete;
    ~TLocalFile();

    std::uint64_t Size() const;
    void SeekTo(std::uint64_t position);
    // Fills as much of `into` as the file still holds; 0 at its end.
    std::size_t Read(std::span<std::uint8_t> into);
    void WriteAll(std::span<const std::uint8_t> bytes);
    // Closes and reports a late write error (a full disk may show only here).
    void Close();

private:
    TLocalFile(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path))
    {
    }
    [[noreturn]] void Fail(const char *what) const;

    int descriptor_;
    std::filesystem::path path_;
};

} // namespace talvo
