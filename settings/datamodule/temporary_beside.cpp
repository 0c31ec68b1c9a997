/*
 * Reserves a fresh name beside the target with O_EXCL, so an existing file is never opened or
 * truncated. Commit then renames that file over the target in one step, and the destructor unlinks
 * it unless Commit succeeded.
 */
#include "datamodule/temporary_beside.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr int kNameAttempts = 100;
std::atomic<unsigned> nameCounter{0};

} // namespace

TemporaryBeside::TemporaryBeside(const std::filesystem::path &target) : target_(target)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path candidate = target;
        // For target "a.txt" in process 4321, the first name tried is "a.txt.decode-4321-0"; the
        // atomic counter keeps threads of one process on different names.
        candidate += ".decode-" + std::to_string(::getpid()) + "-" + std::to_string(nameCounter.fetch_add(1));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = std::move(candidate);
            return;
        }
        // Only a taken name is retried; any other open error ends the loop at once with its own
        // errno. After 100 taken names, the errno raised is EEXIST.
        if (errno != EEXIST) {
            break;
        }
    }
    throw std::system_error(errno, std::generic_category(), "Cannot create a file beside " + target.string());
}

TemporaryBeside::~TemporaryBeside()
{
    if (!committed_) {
        ::unlink(temporary_.c_str());
    }
}

void TemporaryBeside::Commit()
{
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot replace " + target_.string());
    }
    committed_ = true;
}

} // namespace talvo
