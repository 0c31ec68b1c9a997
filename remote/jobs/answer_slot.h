#pragma once
// The answer to a question the worker asked the window. The window fills it
// from any thread; the worker waits for it on the wake-up it shares with stop
// requests and Terminate (TJobControl::Await), so either ends the wait.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace talvo {

// One mutex and condition for every event a worker waits for.
struct TWakeup {
    std::mutex Mutex;
    std::condition_variable Changed;
};

template <typename T> class TAnswerSlot {
public:
    explicit TAnswerSlot(std::shared_ptr<TWakeup> wakeup) : wakeup_(std::move(wakeup)) {}

    // Only the first answer counts; one given after the worker stopped
    // waiting is dropped.
    void Give(T answer)
    {
        {
            std::lock_guard lock(wakeup_->Mutex);
            if (answer_ || abandoned_)
                return;
            answer_ = std::move(answer);
        }
        wakeup_->Changed.notify_all();
    }

    // True once the worker stopped waiting without an answer: the window may
    // close its dialog.
    bool Abandoned() const
    {
        std::lock_guard lock(wakeup_->Mutex);
        return abandoned_;
    }

private:
    friend class TJobControl;

    std::shared_ptr<TWakeup> wakeup_;
    std::optional<T> answer_; // both guarded by wakeup_->Mutex
    bool abandoned_ = false;
};

} // namespace talvo
