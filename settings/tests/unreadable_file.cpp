/*
 * Makes a file unopenable for the lifetime of an object, even when the tests run as root. The
 * constructor saves the file's permissions and the thread's capabilities, clears the permissions,
 * then drops the two permission overrides from the effective set. The destructor puts back the
 * capabilities first and then the permissions.
 */
#include "tests/unreadable_file.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include <sys/syscall.h>
#include <unistd.h>

namespace talvo::test {
namespace {

// Both capability numbers are below 32, so the mask belongs to the first data word, lowered[0].
constexpr __u32 kPermissionOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The raw calls act on the calling thread alone.
__user_cap_header_struct ThisThread()
{
    // A pid of 0 in the header selects the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

bool GetCapabilities(__user_cap_data_struct *data)
{
    __user_cap_header_struct header = ThisThread();
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(const __user_cap_data_struct *data)
{
    __user_cap_header_struct header = ThisThread();
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UnreadableFile::UnreadableFile(QString path) : path_(std::move(path)), permissions_(QFile::permissions(path_))
{
    if (!GetCapabilities(capabilities_)) {
        throw std::runtime_error("cannot read this thread's capabilities");
    }
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(capabilities_), std::end(capabilities_), std::begin(lowered));
    lowered[0].effective &= ~kPermissionOverrides;
    // If lowering the capabilities fails, the permissions are put back before throwing, because
    // the destructor does not run when a constructor throws.
    if (!QFile::setPermissions(path_, {})) {
        throw std::runtime_error("cannot clear the permissions of " + path_.toStdString());
    }
    if (!SetCapabilities(lowered)) {
        QFile::setPermissions(path_, permissions_);
        throw std::runtime_error("cannot lower this thread's capabilities");
    }
}

UnreadableFile::~UnreadableFile()
{
    // A failed restore is recorded with ADD_FAILURE rather than thrown, since a destructor must
    // not throw.
    if (!SetCapabilities(capabilities_)) {
        ADD_FAILURE() << "this thread's capabilities were not given back";
    }
    QFile::setPermissions(path_, permissions_);
}

} // namespace talvo::test
