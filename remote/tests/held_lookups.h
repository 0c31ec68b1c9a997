#pragma once
// Name lookups made slow, as a slow name server makes them: while it lives,
// each lookup of a name that `hold` picks waits in the lookup's hook
// (sftp/name_lookup.h) for `pause`, or until the end. Its end releases every
// held lookup and returns only once each lookup that took the hook has let go
// of it, about the last thing a lookup's thread does: no lookup of the test is
// left in the hook, nor with more than its thread's end still to run.

#include "sftp/name_lookup.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace talvo::testing_support {

class THeldLookups {
public:
    using TPick = std::function<bool(const std::string &host)>;

    THeldLookups(TPick hold, std::chrono::milliseconds pause)
        : state_(std::make_shared<TState>(std::move(hold), pause)),
          firstHeld_(state_->firstHeld.get_future().share())
    {
        // Every copy of the hook holds the lease; the last one gone, every
        // lookup that took it has ended.
        const std::shared_ptr<void> lease(nullptr, [state = state_](void *) {
            {
                const std::lock_guard lock(state->mutex);
                state->leased = false;
            }
            state->changed.notify_all();
        });
        SetBeforeNameLookupForTests([state = state_, lease](const std::string &host) { state->Enter(host); });
    }

    ~THeldLookups()
    {
        {
            const std::lock_guard lock(state_->mutex);
            state_->released = true;
        }
        state_->changed.notify_all();
        SetBeforeNameLookupForTests(nullptr);
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [this] { return !state_->leased; });
    }

    THeldLookups(const THeldLookups &) = delete;
    THeldLookups &operator=(const THeldLookups &) = delete;

    // Ready once a lookup is held.
    std::shared_future<void> FirstHeld() const { return firstHeld_; }
    // The lookups held now.
    int Holding() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->holding;
    }
    // The names looked up so far, in order.
    std::vector<std::string> Seen() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->seen;
    }

private:
    struct TState {
        TState(TPick pick, std::chrono::milliseconds pause) : pick(std::move(pick)), pause(pause) {}

        // On a lookup's thread. Once released, it returns at once and calls
        // no `pick` of the test's, which may be gone.
        void Enter(const std::string &host)
        {
            std::unique_lock lock(mutex);
            if (released)
                return;
            seen.push_back(host);
            if (!pick(host))
                return;
            ++holding;
            if (!std::exchange(told, true))
                firstHeld.set_value();
            changed.wait_for(lock, pause, [this] { return released; });
            --holding;
        }

        const TPick pick;
        const std::chrono::milliseconds pause;
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        bool leased = true;
        bool told = false;
        int holding = 0;
        std::vector<std::string> seen;
        std::promise<void> firstHeld;
    };

    std::shared_ptr<TState> state_;
    std::shared_future<void> firstHeld_;
};

} // namespace talvo::testing_support
