#pragma once
// The read-ahead lanes of one restore job: threads, each with a session of its
// own, that fetch versions for the walk of the moment (fetch_ahead.h). They
// start with the first walk that wants them and stay logged in for the walks
// after it, so that a tree of many small folders pays for its logins once.
//
// A lane interrupted in the middle of a transfer (its walk ended or the job
// stops) cannot trust its session any more: it logs in again for the next
// walk, unless the job is stopping. A lane that cannot log in ends; the walks
// fetch its versions themselves.

#include "jobs/job_context.h"

#include "sftp/stop_signal.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace talvo {

class TFetchAhead;

class TReadAheadLanes {
public:
    explicit TReadAheadLanes(TJobContext &context);
    // Interrupts the lanes' network waits and joins them.
    ~TReadAheadLanes();
    TReadAheadLanes(const TReadAheadLanes &) = delete;
    TReadAheadLanes &operator=(const TReadAheadLanes &) = delete;

    // The lanes work for `walk` from now on, at least `count` of them once
    // started; throws std::system_error when a thread cannot start.
    void Serve(TFetchAhead &walk, std::size_t count);
    // Ends the walk's serving; returns once no lane works for it any more.
    void Leave(TFetchAhead &walk);

private:
    struct TLane {
        std::unique_ptr<TStopSignal> Interrupt; // interrupts its session's network waits
        std::unique_ptr<TSFTPTool> Session;
        const TFetchAhead *Serving = nullptr;
    };

    void Run(TLane &lane);
    TFetchAhead *NextWalk(TLane &lane);
    void Left(TLane &lane);
    bool Renew(TLane &lane);

    TJobContext &context_;
    std::mutex mutex_;
    std::condition_variable changed_;
    TFetchAhead *walk_ = nullptr;
    bool stopping_ = false;
    std::vector<std::unique_ptr<TLane>> lanes_;
    std::vector<std::thread> threads_;
};

} // namespace talvo
