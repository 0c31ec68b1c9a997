/*
 * Runs SealDecompressAndDecryptBuffer on worker threads and hands the results back in submission
 * order. One mutex guards the job deque, the started_ count and the worker bookkeeping;
 * jobs_[0..started_) have been claimed by workers and the rest wait. Submit adds a thread only
 * when waiting jobs outnumber idle workers, up to the maximum, and TakeNext blocks until the front
 * job is done. The caller must call Submit only while HasRoom() and TakeNext only while !Empty().
 */
#include "sealedfile/buffer_decode_pool.h"

#include "sealed/sealed_buffer.h"

#include <algorithm>

namespace talvo {

namespace {
// Two buffers per worker keep every worker busy while the caller writes.
constexpr std::size_t kBuffersPerWorker = 2;
constexpr unsigned kMaxDefaultWorkers = 8;
} // namespace

// Only the job's worker touches its buffers until done is set under the lock; after that, only
// TakeNext reads them.
struct TBufferDecodePool::Job {
    Bytes sealed;
    Bytes plain;
    bool opened = false;
    std::exception_ptr error;
    bool done = false;
};

unsigned DefaultDecodeWorkers()
{
    // hardware_concurrency may report 0, which the clamp turns into 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxDefaultWorkers);
}

// Zero workers becomes one, and capacity is two per worker: 2 workers hold 4 buffers.
TBufferDecodePool::TBufferDecodePool(unsigned workers, ByteSpan passPhrase, TKeyHash keyHash)
    : passPhrase_(passPhrase), keyHash_(keyHash), maxWorkers_(std::max(workers, 1u)),
      capacity_(kBuffersPerWorker * maxWorkers_)
{
}

TBufferDecodePool::~TBufferDecodePool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobQueued_.notify_all();
    for (auto &worker : workers_)
        worker.join();
}

bool TBufferDecodePool::HasRoom() const
{
    std::lock_guard lock(mutex_);
    return jobs_.size() < capacity_;
}

bool TBufferDecodePool::Empty() const
{
    std::lock_guard lock(mutex_);
    return jobs_.empty();
}

void TBufferDecodePool::Submit(Bytes sealedBuffer)
{
    auto job = std::make_unique<Job>();
    job->sealed = std::move(sealedBuffer);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // waiting counts jobs no worker has claimed: with 3 queued, 1 started and 1 idle worker, 2
        // > 1, so another thread starts.
        const std::size_t waiting = jobs_.size() - started_;
        if (waiting > idleWorkers_ && workers_.size() < maxWorkers_)
            workers_.emplace_back([this] { WorkerLoop(); });
    }
    jobQueued_.notify_one();
}

std::optional<Bytes> TBufferDecodePool::TakeNext()
{
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [this] { return jobs_.front()->done; });
    const auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // The front job had been claimed, so removing it shifts every index down by one and started_
    // follows.
    --started_;
    lock.unlock();

    if (job->error)
        std::rethrow_exception(job->error);
    if (!job->opened)
        return std::nullopt;
    return std::move(job->plain);
}

void TBufferDecodePool::WorkerLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleWorkers_;
        jobQueued_.wait(lock, [this] { return stopping_ || started_ < jobs_.size(); });
        --idleWorkers_;
        // Stopping takes priority over queued jobs, so the destructor drops work that has not
        // started.
        if (stopping_)
            return;
        // The Job stays at one address while the deque shifts, because it is held by unique_ptr,
        // so the reference stays usable after the unlock.
        Job &job = *jobs_[started_++];
        lock.unlock();
        try {
            // Exceptions are stored and rethrown from TakeNext on the caller's thread.
            job.opened = SealDecompressAndDecryptBuffer(job.sealed, job.plain, passPhrase_, keyHash_);
        } catch (...) {
            job.error = std::current_exception();
        }
        // Frees the sealed bytes right away, so a finished job holds only its output.
        job.sealed = Bytes();
        lock.lock();
        job.done = true;
        jobDone_.notify_all();
    }
}

} // namespace talvo
