/*
 * Hands one job at a time from the window to the worker. Post fills the pending request and sets
 * its code under the wake-up mutex. WaitForJob sleeps until a request is pending or termination is
 * requested, and JobTaken clears the code so Post succeeds again. Stop and terminate flags change
 * outside the mutex, so Wake locks it before notifying.
 */
#include "jobs/job_control.h"

namespace talvo {

TJobControl::TJobControl() : wakeup_(std::make_shared<TWakeup>()) {}

bool TJobControl::Post(TJobRequest request)
{
    {
        std::lock_guard lock(wakeup_->Mutex);
        // Refused while a job is pending or running, and for the code jobNone, which means no job.
        if (code_.load() != jobNone || request.Code == jobNone)
            return false;
        const int code = request.Code;
        pending_ = std::move(request);
        code_.store(code, std::memory_order_release);
    }
    wakeup_->Changed.notify_all();
    return true;
}

void TJobControl::RequestStop()
{
    stopSeen_.store(true);
    stopRequested_.store(true);
    Wake();
}

void TJobControl::Terminate()
{
    terminate_.Request();
    Wake();
}

void TJobControl::ForgetStop()
{
    stopRequested_.store(false);
    stopSeen_.store(false);
}

std::optional<TJobRequest> TJobControl::WaitForJob()
{
    std::unique_lock lock(wakeup_->Mutex);
    wakeup_->Changed.wait(
        lock, [&] { return Terminated() || (code_.load() != jobNone && pending_.Code != jobNone); });
    if (Terminated())
        return std::nullopt;
    // The code stays set until JobTaken: the window cannot post meanwhile.
    return std::exchange(pending_, TJobRequest{});
}

void TJobControl::JobTaken()
{
    std::lock_guard lock(wakeup_->Mutex);
    code_.store(jobNone, std::memory_order_release);
}

void TJobControl::Wake()
{
    // Taking the mutex orders the flag's change before a waiter's next check.
    {
        std::lock_guard lock(wakeup_->Mutex);
    }
    wakeup_->Changed.notify_all();
}

} // namespace talvo
