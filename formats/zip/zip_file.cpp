#include "zip/zip_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace talvo::zip {

TZipFile::TZipFile(const std::filesystem::path &path, Mode mode)
{
    const int flags = mode == Mode::Read ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
}

TZipFile::~TZipFile()
{
    ::close(fd_);
}

std::uint64_t TZipFile::Size() const
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the archive's size");
    return std::uint64_t(info.st_size);
}

std::size_t TZipFile::ReadAt(std::uint64_t offset, MutableByteSpan buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "cannot read the archive");
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

bool TZipFile::ReadExactAt(std::uint64_t offset, MutableByteSpan buffer) const
{
    return ReadAt(offset, buffer) == buffer.size();
}

void TZipFile::Append(ByteSpan data)
{
    const auto at = Size();
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::pwrite(fd_, data.data() + done, data.size() - done, off_t(at + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw std::system_error(errno, std::generic_category(), "cannot write the archive");
        done += std::size_t(put);
    }
}

} // namespace talvo::zip
