#include "zip/zip_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace talvo::zip {
namespace {

[[noreturn]] void Fail(const std::string &what, const std::filesystem::path &path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

} // namespace

TZipOutputFile::TZipOutputFile(const std::filesystem::path &target) : target_(target)
{
    std::string pattern = (target.parent_path() / ".talvo-extract-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC); // mode 0600, created exclusively
    if (fd_ < 0)
        Fail("cannot create", target);
    temporary_ = name.data();
}

TZipOutputFile::~TZipOutputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(temporary_.c_str());
}

void TZipOutputFile::Write(ByteSpan data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd_, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            Fail("cannot write", target_);
        done += std::size_t(put);
    }
}

void TZipOutputFile::Commit(std::time_t modified, mode_t permissions)
{
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    if (::futimens(fd_, times) != 0 || ::fchmod(fd_, permissions & 0777) != 0)
        Fail("cannot set the attributes of", target_);
    if (::close(fd_) != 0) {
        fd_ = -1;
        Fail("cannot write", target_);
    }
    fd_ = -1;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("cannot replace", target_);
    committed_ = true;
}

} // namespace talvo::zip
