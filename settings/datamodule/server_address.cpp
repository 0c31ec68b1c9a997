#include "datamodule/server_address.h"

#include <cstdint>
#include <mutex>
#include <thread>

namespace talvo {

struct ServerAddress::State {
    std::mutex mutex;
    QString address;
    // Bumped by every Clear and every new resolution: a late answer of an
    // older one finds another generation and is dropped.
    std::uint64_t generation = 0;
};

QString ResolveHostAddress(const QString &hostName, const HostResolver &resolver)
{
    try {
        const QStringList addresses = resolver(hostName);
        return addresses.isEmpty() ? QString() : addresses.last();
    } catch (...) {
        return {};
    }
}

ServerAddress::ServerAddress() : state_(std::make_shared<State>()) {}

QString ServerAddress::Get() const
{
    const std::lock_guard lock(state_->mutex);
    // A copy sharing no buffer with the stored text, so that no buffer is
    // released outside the lock by two threads.
    return QString(state_->address.constData(), state_->address.size());
}

void ServerAddress::Clear()
{
    const std::lock_guard lock(state_->mutex);
    state_->address.clear();
    ++state_->generation;
}

std::shared_future<void> ServerAddress::ResolveInBackground(const QString &hostName, HostResolver resolver,
                                                            std::chrono::milliseconds timeout)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(state_->mutex);
        state_->address.clear();
        generation = ++state_->generation;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::promise<void> settled;
    std::shared_future<void> result = settled.get_future().share();
    // Detached: a resolver stuck in the system's name lookup cannot be
    // interrupted, and nobody waits for it; it owns everything it touches.
    std::thread([state = state_, host = QString(hostName.constData(), hostName.size()),
                 resolver = std::move(resolver), generation, deadline,
                 settled = std::move(settled)]() mutable {
        const QString address = ResolveHostAddress(host, resolver);
        {
            const std::lock_guard lock(state->mutex);
            if (state->generation == generation && std::chrono::steady_clock::now() <= deadline) {
                state->address = address;
            }
        }
        settled.set_value();
    }).detach();
    return result;
}

} // namespace talvo
