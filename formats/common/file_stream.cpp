#include "common/file_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

namespace {

// Files are read and written once from start to end.
void HintSequential(int descriptor)
{
    if (descriptor >= 0)
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

} // namespace

TFileSource::TFileSource(const std::filesystem::path &path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    HintSequential(descriptor_);
}

TFileSource::~TFileSource()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::size_t TFileSource::Read(MutableByteSpan into)
{
    std::size_t done = 0;
    while (IsOpen() && done < into.size()) {
        const ssize_t count = ::read(descriptor_, into.data() + done, into.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += std::size_t(count);
    }
    return done;
}

std::optional<std::uint64_t> TFileSource::Size() const
{
    struct stat status {};
    if (!IsOpen() || ::fstat(descriptor_, &status) != 0)
        return std::nullopt;
    return std::uint64_t(status.st_size);
}

bool TFileSource::SeekTo(std::uint64_t position)
{
    return IsOpen() && position <= std::uint64_t(INT64_MAX) &&
           ::lseek(descriptor_, off_t(position), SEEK_SET) == off_t(position);
}

TFileSink::TFileSink(const std::filesystem::path &path)
    : descriptor_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
{
    HintSequential(descriptor_);
}

TFileSink::~TFileSink()
{
    Close();
}

bool TFileSink::Write(ByteSpan bytes)
{
    std::size_t done = 0;
    while (IsOpen() && done < bytes.size()) {
        const ssize_t count = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += std::size_t(count);
    }
    return IsOpen();
}

bool TFileSink::Close()
{
    if (descriptor_ < 0)
        return true;
    const bool closed = ::close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
}

} // namespace talvo
