#pragma once
// TJobControl: what the user-interface thread and the worker share about the
// running job, and the one wake-up the worker sleeps on.
//
// The window posts a job (its fields first, the job code last) only while the
// code is 0; the worker takes it, runs it, and sets the code back to 0 before
// the completion step, which may post the next job. A stop request is seen by
// the running job at its next step; Terminate ends the job loop, every wait of
// the worker and the network waits of its session (TerminateSignal).

#include "jobs/answer_slot.h"
#include "jobs/job_codes.h"
#include "sftp/stop_signal.h"

#include <atomic>
#include <memory>
#include <optional>

namespace talvo {

class TJobControl {
public:
    TJobControl();
    TJobControl(const TJobControl &) = delete;
    TJobControl &operator=(const TJobControl &) = delete;

    // User-interface thread (also from the completion step). False when a
    // job is pending or running: nothing is posted.
    bool Post(TJobRequest request);
    bool Idle() const { return code_.load(std::memory_order_acquire) == jobNone; }

    // Any thread.
    void RequestStop();
    void Terminate();

    // Worker thread: waits for a posted job; none once terminated.
    std::optional<TJobRequest> WaitForJob();
    // The code goes back to 0: the window may post again.
    void JobTaken();

    bool StopRequested() const { return stopRequested_.load(); }
    // The job's own end clears the request (the restore does); the stop stays
    // visible to the completion step through StopSeen.
    void ClearStop() { stopRequested_.store(false); }
    // A stop was requested since the last ForgetStop.
    bool StopSeen() const { return stopSeen_.load(); }
    // Clears both: the window's end of the completion step.
    void ForgetStop();
    bool Terminated() const { return terminate_.IsRequested(); }
    // The owner stop signal of the worker's sessions.
    const TStopSignal &TerminateSignal() const { return terminate_; }

    // A slot for the window to answer a question into.
    template <typename T> std::shared_ptr<TAnswerSlot<T>> NewSlot() const
    {
        return std::make_shared<TAnswerSlot<T>>(wakeup_);
    }

    // Waits until the slot is answered, a stop is requested or the worker is
    // terminated; none in the last two cases (the slot is then abandoned).
    template <typename T> std::optional<T> Await(TAnswerSlot<T> &slot)
    {
        std::unique_lock lock(wakeup_->Mutex);
        wakeup_->Changed.wait(lock, [&] { return slot.answer_ || Interrupted(); });
        if (!slot.answer_)
            slot.abandoned_ = true;
        return slot.answer_;
    }

private:
    bool Interrupted() const { return StopRequested() || Terminated(); }
    void Wake();

    std::shared_ptr<TWakeup> wakeup_;
    TStopSignal terminate_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> stopSeen_{false};
    std::atomic<int> code_{jobNone}; // written last by Post, under the wake-up's mutex
    TJobRequest pending_;            // guarded by the wake-up's mutex
};

} // namespace talvo
