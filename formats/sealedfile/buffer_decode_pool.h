#pragma once
// Opens the sealed buffers of one file on a few worker threads. Each buffer
// starts a fresh cipher and its own compressed stream, so they open
// independently; results come back in the order the buffers went in.
//
// The pool holds at most Capacity() buffers at a time (waiting, being opened,
// or opened and not yet taken), so memory stays within the capacity times
// (largest buffer + its output + a codec's working memory). Worker threads
// start only as the queue needs them.

#include "cipher/key_hash.h"
#include "common/bytes.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talvo {

// The hardware's threads, at most 8: beyond that the disk is the limit.
unsigned DefaultDecodeWorkers();

class TBufferDecodePool {
public:
    // `passPhrase` must outlive the pool.
    TBufferDecodePool(unsigned workers, ByteSpan passPhrase, TKeyHash keyHash);
    // Drops the buffers not yet started and waits for those being opened.
    ~TBufferDecodePool();
    TBufferDecodePool(const TBufferDecodePool &) = delete;
    TBufferDecodePool &operator=(const TBufferDecodePool &) = delete;

    std::size_t Capacity() const { return capacity_; }
    bool HasRoom() const;
    bool Empty() const;

    // Queues one sealed buffer (header and payload). Only while HasRoom().
    void Submit(Bytes sealedBuffer);

    // Waits for the oldest buffer and removes it. Its opened bytes, or empty
    // when it did not open; rethrows what opening it raised. Only when !Empty().
    std::optional<Bytes> TakeNext();

private:
    struct Job;
    void WorkerLoop();

    const ByteSpan passPhrase_;
    const TKeyHash keyHash_;
    const unsigned maxWorkers_;
    const std::size_t capacity_;

    mutable std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<std::unique_ptr<Job>> jobs_; // in submission order
    std::size_t started_ = 0;               // jobs_[0 .. started_) are taken by workers
    unsigned idleWorkers_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace talvo
