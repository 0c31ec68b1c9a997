#include "zip/zip_archive_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace talvo::zip {
namespace {

constexpr std::size_t kCopyBlock = 1 << 20;
constexpr mode_t kNewArchiveMode = 0644;

[[noreturn]] void Fail(const std::string &what, const std::filesystem::path &path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

} // namespace

TZipArchiveOutput::TZipArchiveOutput(const std::filesystem::path &archive) : archive_(archive)
{
    const auto folder = archive.has_parent_path() ? archive.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ".talvo-zip-XXXXXX").string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600, created exclusively
    if (fd_ < 0)
        Fail("cannot create a temporary file for", archive);
    temporary_ = pattern;
}

TZipArchiveOutput::~TZipArchiveOutput()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void TZipArchiveOutput::Append(ByteSpan data)
{
    WriteAt(size_, data);
}

void TZipArchiveOutput::WriteAt(std::uint64_t offset, ByteSpan data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::pwrite(fd_, data.data() + done, data.size() - done, off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            Fail("cannot write", archive_);
        done += std::size_t(put);
    }
    size_ = std::max(size_, offset + data.size());
}

bool TZipArchiveOutput::AppendFrom(const TZipFile &file, std::uint64_t offset, std::uint64_t length)
{
    std::vector<Byte> block(std::size_t(std::min<std::uint64_t>(length, kCopyBlock)));
    while (length > 0) {
        const auto piece =
            MutableByteSpan(block).first(std::size_t(std::min<std::uint64_t>(length, kCopyBlock)));
        if (!file.ReadExactAt(offset, piece))
            return false;
        Append(piece);
        offset += piece.size();
        length -= piece.size();
    }
    return true;
}

void TZipArchiveOutput::TruncateTo(std::uint64_t size)
{
    if (::ftruncate(fd_, off_t(size)) != 0)
        Fail("cannot write", archive_);
    size_ = size;
}

void TZipArchiveOutput::Commit(bool flush)
{
    struct stat existing {};
    const mode_t mode = ::stat(archive_.c_str(), &existing) == 0 ? existing.st_mode & 0777 : kNewArchiveMode;
    if (::fchmod(fd_, mode) != 0 || (flush && ::fsync(fd_) != 0))
        Fail("cannot write", archive_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        Fail("cannot write", archive_);
    if (::rename(temporary_.c_str(), archive_.c_str()) != 0)
        Fail("cannot replace", archive_);
    committed_ = true;
}

} // namespace talvo::zip
