/*
 * Implements the file layer with POSIX calls. Queries go through stat or lstat. Changes go through
 * mkdir, unlink, renameat2, link, chmod, utimensat and open. Every call reports failure by its
 * return value. Most stat lookups drop one trailing "/" first. Modification times become day-count
 * date-times: UTC through the offset from the Unix epoch, local time through localtime_r.
 */
#include "files/file_layer.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

bool StatEntry(const std::string &name, struct stat &info, bool followLinks)
{
    // lstat looks at a link itself. Only LongDirectoryExists follows links, so a link to a folder
    // counts as a folder there but as a file for LongFileExists.
    return (followLinks ? ::stat(name.c_str(), &info) : ::lstat(name.c_str(), &info)) == 0;
}

// The platform's searches ignore one trailing separator; "/" itself stays.
std::string WithoutTrailingSeparator(std::string_view name)
{
    // "a/b/" becomes "a/b" and "/" stays "/". Only one separator is dropped, so "a//" becomes
    // "a/".
    if (name.size() > 1 && name.back() == kPathSeparator) {
        name.remove_suffix(1);
    }
    return std::string(name);
}

// Days between the Unix epoch and 30 December 1899.
constexpr double kUnixEpochDays = 25569.0;

} // namespace

bool LongFileExists(std::string_view name)
{
    struct stat info {};
    return !name.empty() && StatEntry(WithoutTrailingSeparator(name), info, false) && !S_ISDIR(info.st_mode);
}

bool LongDirectoryExists(std::string_view name)
{
    struct stat info {};
    return !name.empty() && StatEntry(std::string(name), info, true) && S_ISDIR(info.st_mode);
}

bool PathExists(std::string_view name)
{
    struct stat info {};
    return !name.empty() && StatEntry(WithoutTrailingSeparator(name), info, false);
}

std::int64_t GetFileSize64(std::string_view name)
{
    struct stat info {};
    if (name.empty() || !StatEntry(WithoutTrailingSeparator(name), info, false)) {
        return -1;
    }
    return std::int64_t(info.st_size);
}

bool LongCreateDir(std::string_view name)
{
    // Any missing parent makes mkdir fail; LongForceDirectories creates the parents first.
    return ::mkdir(std::string(name).c_str(), 0777) == 0;
}

bool LongForceDirectories(std::string_view name)
{
    const std::string folder = WithoutTrailingSeparator(name);
    // An empty text, the root or an existing folder ends the recursion with success.
    if (folder.empty() || folder == "/" || LongDirectoryExists(folder)) {
        return true;
    }
    // The parent keeps its trailing separator, which the recursive call strips. "/x/y" recurses
    // into "/x/" and then "/", and then creates "/x" and "/x/y" on the way back.
    const std::string parent = ExtractPathPart(folder);
    if (parent == folder) {
        return true;
    }
    // If mkdir fails because the folder appeared in the meantime, the call still succeeds, since
    // the folder exists.
    return LongForceDirectories(parent) && (LongCreateDir(folder) || LongDirectoryExists(folder));
}

bool LongDeleteFile(std::string_view name)
{
    return ::unlink(std::string(name).c_str()) == 0;
}

bool LongMoveFile(std::string_view oldName, std::string_view newName)
{
    const std::string from(oldName);
    const std::string to(newName);
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST instead of
    // overwriting it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL or ENOSYS means the flag or the call is not supported here. Any other error, such as
    // an existing target, is final.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // File systems without the no-replace rename: a hard link fails on an
    // existing name just as well.
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

bool IsWritable(std::string_view name)
{
    return ::access(std::string(name).c_str(), W_OK) == 0;
}

bool TouchFile(std::string_view name)
{
    // A null times argument sets both the access time and the modification time to now.
    return ::utimensat(AT_FDCWD, std::string(name).c_str(), nullptr, 0) == 0;
}

bool CreateOwnerOnlyFile(std::string_view name)
{
    // Without O_EXCL an existing file is opened and kept; the 0600 mode applies only when the file
    // is created.
    const int descriptor = ::open(std::string(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

bool MakeFolderOwnerOnly(std::string_view name)
{
    return ::chmod(std::string(name).c_str(), 0700) == 0;
}

int LongFileOpen(std::string_view name, unsigned mode)
{
    const std::string path(name);
    // kCreateMode truncates an existing file or creates a missing one.
    if (mode == kCreateMode) {
        return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    const unsigned access = mode & 0x03;
    const unsigned sharing = mode & 0xF0;
    // 0x02 opens for reading and writing and 0x41 for writing only; 0x03 and 0x50 are refused.
    // Bits 2-3 and bits above 7 are ignored, except in kCreateMode itself.
    if (access == 3 || sharing > 0x40) {
        return kInvalidHandle;
    }
    const int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
    // These modes never create a file, so a missing file gives -1 from open, the same value as
    // kInvalidHandle.
    return ::open(path.c_str(), flags | O_CLOEXEC);
}

void LongFileClose(int handle)
{
    if (handle != kInvalidHandle) {
        ::close(handle);
    }
}

TDateTime LongFileModifiedTime(std::string_view name)
{
    struct stat info {};
    std::tm local{};
    if (name.empty() || !StatEntry(WithoutTrailingSeparator(name), info, false) ||
        ::localtime_r(&info.st_mtim.tv_sec, &local) == nullptr) {
        return -1;
    }
    // tm counts years from 1900 and months from 0, hence the additions. Nanoseconds become
    // milliseconds, so 999999999 gives 999.
    return SystemTimeToDateTimeChecked(
        {std::uint16_t(local.tm_year + 1900), std::uint16_t(local.tm_mon + 1), std::uint16_t(local.tm_wday),
         std::uint16_t(local.tm_mday), std::uint16_t(local.tm_hour), std::uint16_t(local.tm_min),
         std::uint16_t(local.tm_sec), std::uint16_t(info.st_mtim.tv_nsec / 1000000)});
}

TDateTime FileLastWriteUtc(std::string_view name)
{
    struct stat info {};
    if (name.empty() || !StatEntry(WithoutTrailingSeparator(name), info, false)) {
        return 0;
    }
    // A last write at Unix time 86400, one day after the epoch, gives 25570.0; the nanoseconds add
    // the fraction.
    const double seconds = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
    return kUnixEpochDays + seconds / kSecondsPerDay;
}

std::string ExtractPathPart(std::string_view path)
{
    const std::size_t last = path.rfind(kPathSeparator);
    // "a/b/c" gives "a/b/", and "c" gives an empty text.
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string ExtractNamePart(std::string_view path)
{
    const std::size_t last = path.rfind(kPathSeparator);
    // "a/b/c" gives "c", and "a/b/" gives an empty text.
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string ExcludeTrailingBackslashA(std::string_view path)
{
    // Unlike WithoutTrailingSeparator, this turns "/" itself into an empty text.
    if (!path.empty() && path.back() == kPathSeparator) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

} // namespace talvo
