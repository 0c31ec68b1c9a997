#include "sftp/stop_signal.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace talvo {

TStopSignal::TStopSignal() : descriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (descriptor_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

TStopSignal::~TStopSignal()
{
    ::close(descriptor_);
}

void TStopSignal::Request()
{
    // The counter is never read back, so the descriptor stays readable from now on.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptor_, &one, sizeof one);
}

bool TStopSignal::IsRequested() const
{
    pollfd probe{descriptor_, POLLIN, 0};
    return ::poll(&probe, 1, 0) > 0;
}

} // namespace talvo
