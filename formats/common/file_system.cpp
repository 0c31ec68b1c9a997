/*
 * Turns POSIX calls into the small results of file_system.h. StatusFrom maps one stat or lstat
 * result to a TEntryStatus: ENOENT becomes Missing and any other failure becomes Unknown.
 */
#include "common/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

TEntryType TypeOf(mode_t mode)
{
    // A link can show up here only from lstat, because stat follows links.
    if (S_ISREG(mode))
        return TEntryType::File;
    if (S_ISDIR(mode))
        return TEntryType::Folder;
    if (S_ISLNK(mode))
        return TEntryType::Link;
    return TEntryType::Other;
}

TEntryStatus StatusFrom(int result, const struct stat &info)
{
    // errno still holds the error of the stat call, since the callers do nothing between the call
    // and this.
    if (result != 0)
        return {errno == ENOENT ? TEntryType::Missing : TEntryType::Unknown};
    // Masking with 0777 drops the type, set-id and sticky bits.
    return {TypeOf(info.st_mode), std::uint64_t(info.st_size), info.st_mtime, std::uint32_t(info.st_mode & 0777)};
}

} // namespace

TEntryStatus EntryStatus(const std::filesystem::path &path)
{
    struct stat info {};
    const int result = ::lstat(path.c_str(), &info);
    return StatusFrom(result, info);
}

TEntryStatus TargetStatus(const std::filesystem::path &path)
{
    struct stat info {};
    const int result = ::stat(path.c_str(), &info);
    return StatusFrom(result, info);
}

TWriteAccess WriteAccessOf(const std::filesystem::path &path)
{
    if (::access(path.c_str(), W_OK) == 0)
        return TWriteAccess::Allowed;
    // Any error other than EACCES, for example ENOENT or EROFS, gives Unknown.
    return errno == EACCES ? TWriteAccess::Denied : TWriteAccess::Unknown;
}

bool MakeFolder(const std::filesystem::path &folder)
{
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

bool SetModifiedTime(const std::filesystem::path &path, std::time_t modified)
{
    // UTIME_OMIT keeps the access time, and AT_SYMLINK_NOFOLLOW changes a link itself rather than
    // its target.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FlushFolder(const std::filesystem::path &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The descriptor is closed whatever fsync returns; the result of close is ignored.
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

} // namespace talvo
