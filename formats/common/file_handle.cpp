/*
 * Implements TFileHandle with POSIX calls. The constructor opens the descriptor with flags chosen
 * by the open mode, and a descriptor of -1 marks a closed or invalid handle. Reads and writes go
 * through TransferFully, which loops until the whole span has moved. Positional calls first pass
 * FitsOffset. Each operation ends in Succeeded, which copies errno into error_ on failure, so
 * Error() reports the last failing call.
 */
#include "common/file_handle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace talvo {
namespace {

// Maps an open mode to flags. With O_CREAT, O_EXCL makes open fail with EEXIST whenever the name
// exists.
int FlagsOf(TFileHandle::TOpen how)
{
    switch (how) {
    case TFileHandle::TOpen::Read:
        return O_RDONLY;
    case TFileHandle::TOpen::CreateOrTruncate:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case TFileHandle::TOpen::CreateNew:
        // Never through a link of that name, even a dangling one.
        return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return O_RDONLY;
}

// Repeats `transfer(done)` until `size` bytes have moved or it reports none
// (the end of a file); an interrupted call is retried. Nothing on an error.
template <typename Transfer>
std::optional<std::size_t> TransferFully(std::size_t size, Transfer transfer)
{
    // `done` is both the count so far and the offset into the span. For size 10, a first call
    // moving 6 bytes leads to a second call for the last 4.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = transfer(done);
        // errno is read right after the negative result, before anything else can change it.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        // Zero bytes ends the loop with a short count; for a read this is the end of the file.
        if (count == 0)
            break;
        done += std::size_t(count);
    }
    return done;
}

// Offsets beyond what the system's offset type holds are refused, not wrapped.
bool FitsOffset(std::uint64_t offset, std::size_t length)
{
    // The test subtracts rather than adds, so offset plus length never overflows. For example,
    // offset INT64_MAX with length 1 is refused.
    const auto limit = std::uint64_t(INT64_MAX);
    return offset <= limit && length <= limit - offset;
}

} // namespace

// The mode is masked to 0777 and matters only when O_CREAT is set. O_CLOEXEC keeps the descriptor
// out of programs run through exec.
TFileHandle::TFileHandle(const std::filesystem::path &path, TOpen how, std::uint32_t permissions)
    : descriptor_(::open(path.c_str(), FlagsOf(how) | O_CLOEXEC, mode_t(permissions & 0777)))
{
    // error_ is written only on failure and otherwise stays 0.
    if (descriptor_ < 0)
        error_ = errno;
}

TFileHandle::~TFileHandle()
{
    Close();
}

// The source is left at -1 so that its destructor closes nothing.
TFileHandle::TFileHandle(TFileHandle &&other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_)
{
}

TFileHandle &TFileHandle::operator=(TFileHandle &&other) noexcept
{
    if (this != &other) {
        // Closes this handle's own descriptor before taking the other one, so it is not leaked.
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = other.error_;
    }
    return *this;
}

// Records errno only when `done` is false. error_ is mutable so that const calls can record their
// errors. The system call must be the last thing to set errno before this runs.
bool TFileHandle::Succeeded(bool done) const
{
    if (!done)
        error_ = errno;
    return done;
}

std::optional<std::size_t> TFileHandle::Read(MutableByteSpan into)
{
    const auto done = TransferFully(into.size(), [&](std::size_t at) {
        return ::read(descriptor_, into.data() + at, into.size() - at);
    });
    Succeeded(done.has_value());
    return done;
}

std::optional<std::size_t> TFileHandle::ReadAt(std::uint64_t offset, MutableByteSpan into) const
{
    // The overflow check sets error_ itself because no system call has set errno. pread leaves the
    // file position alone, which is why ReadAt is const.
    if (!FitsOffset(offset, into.size())) {
        error_ = EOVERFLOW;
        return std::nullopt;
    }
    const auto done = TransferFully(into.size(), [&](std::size_t at) {
        return ::pread(descriptor_, into.data() + at, into.size() - at, off_t(offset + at));
    });
    Succeeded(done.has_value());
    return done;
}

bool TFileHandle::Write(ByteSpan bytes)
{
    const auto done = TransferFully(bytes.size(), [&](std::size_t at) {
        return ::write(descriptor_, bytes.data() + at, bytes.size() - at);
    });
    // A write that moves nothing would never end: it counts as a failure.
    if (done && *done < bytes.size())
        errno = EIO;
    // Comparing the optional with the size is false both on an error and on a short count. The EIO
    // set above is what Succeeded then records.
    return Succeeded(done == bytes.size());
}

bool TFileHandle::WriteAt(std::uint64_t offset, ByteSpan bytes)
{
    if (!FitsOffset(offset, bytes.size())) {
        error_ = EOVERFLOW;
        return false;
    }
    const auto done = TransferFully(bytes.size(), [&](std::size_t at) {
        return ::pwrite(descriptor_, bytes.data() + at, bytes.size() - at, off_t(offset + at));
    });
    if (done && *done < bytes.size())
        errno = EIO;
    // Like Write, a short or failed transfer returns false with the reason recorded.
    return Succeeded(done == bytes.size());
}

std::optional<std::uint64_t> TFileHandle::Size() const
{
    struct stat status {};
    if (!Succeeded(::fstat(descriptor_, &status) == 0))
        return std::nullopt;
    return std::uint64_t(status.st_size);
}

bool TFileHandle::SeekTo(std::uint64_t position)
{
    // FitsOffset with length 0 only checks position <= INT64_MAX. lseek must return exactly the
    // position asked for.
    return Succeeded(FitsOffset(position, 0) && ::lseek(descriptor_, off_t(position), SEEK_SET) == off_t(position));
}

bool TFileHandle::TruncateTo(std::uint64_t size)
{
    return Succeeded(FitsOffset(size, 0) && ::ftruncate(descriptor_, off_t(size)) == 0);
}

bool TFileHandle::TryLock()
{
    // The call is repeated when a signal interrupts it. LOCK_NB makes a lock held elsewhere fail
    // at once, and that errno is kept in error_.
    int result = 0;
    do {
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return Succeeded(result == 0);
}

bool TFileHandle::IsAt(const std::filesystem::path &path) const
{
    struct stat open {};
    struct stat named {};
    // lstat gives a link its own device and inode, so a link at `path` never matches. Only the
    // fstat failure is recorded in error_.
    return Succeeded(::fstat(descriptor_, &open) == 0) && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool TFileHandle::SetPermissions(std::uint32_t permissions)
{
    return Succeeded(::fchmod(descriptor_, mode_t(permissions & 0777)) == 0);
}

bool TFileHandle::SetModifiedTime(std::time_t modified)
{
    // Both the access time and the modification time get `modified`, with zero nanoseconds.
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    return Succeeded(::futimens(descriptor_, times) == 0);
}

void TFileHandle::HintSequential()
{
    if (IsOpen())
        ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool TFileHandle::Flush()
{
    return Succeeded(::fsync(descriptor_) == 0);
}

bool TFileHandle::Close()
{
    // A closed handle returns true, so the destructor after an explicit Close does nothing.
    if (!IsOpen())
        return true;
    // The descriptor is released even when close fails: never retried.
    return Succeeded(::close(std::exchange(descriptor_, -1)) == 0);
}

} // namespace talvo
