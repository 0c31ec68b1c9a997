/*
 * Runs a job on an owner-kept thread and brings its result back to this object's thread through a
 * shared mailbox. Each run is tagged with latest_ at its start; Drop bumps latest_, so older runs'
 * results no longer match and are dropped.
 */
#include "session/latest_run.h"

#include "session/stoppable_threads.h"
#include "sftp/stop_signal.h"

#include <mutex>
#include <utility>
#include <vector>

namespace talvo {

struct TLatestRunBase::TMailbox {
    std::mutex mutex;
    TLatestRunBase *receiver = nullptr;                // none once it is going
    std::vector<std::pair<int, TDelivery>> deliveries; // with the number of their run
};

TLatestRunBase::TLatestRunBase(TStoppableThreads &threads)
    : threads_(threads), mailbox_(std::make_shared<TMailbox>())
{
    mailbox_->receiver = this;
}

TLatestRunBase::~TLatestRunBase()
{
    // Clearing the receiver under the lock keeps any run that finishes later from posting to this
    // object.
    Drop();
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->receiver = nullptr;
}

void TLatestRunBase::Drop()
{
    ++latest_;
    if (running_)
        running_->Request();
    running_.reset();
}

void TLatestRunBase::StartRun(std::function<TDelivery(const TStopSignal &)> job)
{
    Drop();
    running_ =
        threads_.Start([mailbox = mailbox_, job = std::move(job), run = latest_](const TStopSignal &stop) {
            TDelivery delivery = job(stop);
            const std::lock_guard lock(mailbox->mutex);
            if (!mailbox->receiver)
                return;
            mailbox->deliveries.emplace_back(run, std::move(delivery));
            QMetaObject::invokeMethod(mailbox->receiver, "TakeDeliveries", Qt::QueuedConnection);
        });
}

void TLatestRunBase::TakeDeliveries()
{
    std::vector<std::pair<int, TDelivery>> due;
    {
        const std::lock_guard lock(mailbox_->mutex);
        due.swap(mailbox_->deliveries);
    }
    TDelivery latest;
    for (auto &[run, delivery] : due) {
        // Example: run 1 is replaced by run 2, so latest_ is 2 and run 1's delivery, tagged 1, is
        // skipped.
        if (run == latest_)
            latest = std::move(delivery);
    }
    if (!latest)
        return;
    // Last: the delivery may start the next run, or end this object's owner.
    running_.reset();
    latest();
}

} // namespace talvo
