/*
 * Wraps a POSIX file descriptor for the transfer code. A file can be opened for reading, or for
 * writing either truncated or positioned at its current end so a transfer can resume. Reads and
 * writes cover whole buffers and retry when interrupted. Each failing system call throws
 * ESftpError with origin LocalFile, errno and the path. A TLocalFile owns its descriptor; a move
 * hands it over and leaves -1 behind, which the destructor skips.
 */
#include "sftp/local_file.h"

#include "sftp/sftp_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace talvo {

namespace {

int OpenOrThrow(const std::filesystem::path &path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of child processes. The 0644 mode is used only when
    // O_CREAT creates the file.
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw ESftpError(TErrorOrigin::LocalFile, errno,
                         "opening " + path.string() + ": " + std::strerror(errno));
    return descriptor;
}

} // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path &file)
{
    std::filesystem::path temporary = file;
    // The process id in the name keeps two processes that write the same file from sharing one
    // temporary path.
    temporary += ".tmp-" + std::to_string(::getpid());
    return temporary;
}

TLocalFile TLocalFile::OpenForReading(const std::filesystem::path &path)
{
    TLocalFile file(OpenOrThrow(path, O_RDONLY), path);
    struct stat status {};
    // Opening a folder read-only succeeds, so the folder case is caught here and reported as
    // EISDIR. If fstat itself fails, the file is returned without this check.
    if (::fstat(file.descriptor_, &status) == 0 && S_ISDIR(status.st_mode))
        throw ESftpError(TErrorOrigin::LocalFile, EISDIR, path.string() + " is a folder");
    return file;
}

TLocalFile TLocalFile::OpenForWriting(const std::filesystem::path &path, bool keep)
{
    TLocalFile file(OpenOrThrow(path, O_WRONLY | O_CREAT | (keep ? 0 : O_TRUNC)), path);
    // Resuming: the write position moves to the current end, so a 3 MiB partial file continues at
    // offset 3145728.
    if (keep)
        file.SeekTo(file.Size());
    return file;
}

TLocalFile::TLocalFile(TLocalFile &&other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_))
{
}

TLocalFile::~TLocalFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void TLocalFile::Fail(const char *what) const
{
    throw ESftpError(TErrorOrigin::LocalFile, errno,
                     std::string(what) + " " + path_.string() + ": " + std::strerror(errno));
}

std::uint64_t TLocalFile::Size() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        Fail("reading the size of");
    return std::uint64_t(status.st_size);
}

void TLocalFile::SeekTo(std::uint64_t position)
{
    if (::lseek(descriptor_, off_t(position), SEEK_SET) < 0)
        Fail("seeking in");
}

std::size_t TLocalFile::Read(std::span<std::uint8_t> into)
{
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t count = ::read(descriptor_, into.data() + done, into.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail("reading");
        // End of file: fewer bytes than asked are returned, or 0 when the position is already at
        // the end.
        if (count == 0)
            break;
        done += std::size_t(count);
    }
    return done;
}

void TLocalFile::WriteAll(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail("writing");
        // A short write advances by the bytes written, and the loop sends the rest.
        bytes = bytes.subspan(std::size_t(count));
    }
}

void TLocalFile::Close()
{
    // The descriptor is taken out first so that the destructor does not close it again, even when
    // Fail throws.
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0 && errno != EINTR)
        Fail("closing");
}

} // namespace talvo
