#pragma once
// The read-ahead lanes of one restore job: threads, each with a session of its
// own, that fetch versions for the walk of the moment (fetch_ahead.h). They
// start with the first walk that wants them and stay logged in for the walks
// after it, so that a tree of many small folders pays for its logins once.
//
// Servers cap an account's sessions and the logins they take at once: lanes
// start kLoginsAtOnce at a time, more only as logins succeed. A lane makes one
// attempt at each login; a refused one ends it, and no further lane starts for
// the job. When the worker's own session cannot log in again, the lanes end
// and give their sessions back before it tries again. A lane interrupted in
// the middle of a transfer (its walk ended, gave up waiting for it, or the job
// stops) cannot trust its session any more: it logs in again for the next
// walk, unless the job is stopping. A lane whose session lost the server
// ends; a full temp folder ends them all. The walks fetch what they would
// have fetched themselves; what such lanes logged goes to the worker's
// session log when they end.

#include "restore/fetch_ahead.h"

#include "jobs/job_context.h"

#include "sftp/stop_signal.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace talvo {

class TReadAheadLanes {
public:
    static constexpr std::size_t kLoginsAtOnce = 2;
    // How long a walk waits for a lane that moves none of the bytes of the
    // version the walk is at before it fetches the version itself. A lane
    // reports each packet that arrives (at most 32 KiB): a link that stays
    // silent this long is dead or far slower than the read-ahead helps on, and
    // a walk of small files never waits longer than this for one.
    static constexpr std::chrono::milliseconds kStallTimeout{5000};

    explicit TReadAheadLanes(TJobContext &context, std::chrono::milliseconds stallTimeout = kStallTimeout);
    // Ends the lanes.
    ~TReadAheadLanes();
    TReadAheadLanes(const TReadAheadLanes &) = delete;
    TReadAheadLanes &operator=(const TReadAheadLanes &) = delete;

    // The lanes work for `walk` from now on, up to `count` of them once
    // started; as many as the system and the server allow. False once the
    // lanes have ended for the job: the walk then fetches everything itself.
    bool Serve(TFetchAhead &walk, std::size_t count);
    // Ends the walk's serving; returns once no lane works for it any more.
    void Leave(TFetchAhead &walk);
    // Interrupts the lanes, joins them and closes their sessions; none starts
    // any more for the job. On the worker's thread.
    void EndAll();

    std::chrono::milliseconds StallTimeout() const { return stallTimeout_; }

private:
    struct TLane {
        std::unique_ptr<TStopSignal> Interrupt; // interrupts its session's network waits
        std::unique_ptr<TSFTPTool> Session;
        const TFetchAhead *Serving = nullptr;
        QStringList Log;             // of its sessions that went
        bool LoggedInBefore = false; // its first login is over
        bool Failed = false;         // its log is worth the worker's
    };

    void StartMore(); // with the lock held
    void Run(TLane &lane);
    bool LogIn(TLane &lane);
    bool ServeWalks(TLane &lane);
    TFetchAhead *NextWalk(TLane &lane);
    void Left(TLane &lane, TFetchAhead::TServed served);
    bool Renew(TLane &lane);

    TJobContext &context_;
    const std::chrono::milliseconds stallTimeout_;
    std::mutex mutex_;
    std::condition_variable changed_;
    TFetchAhead *walk_ = nullptr;
    std::size_t wanted_ = 0;
    std::size_t loggingIn_ = 0;
    bool noMoreStarts_ = false; // a refused login, a full temp folder or a thread that did not start
    bool stopping_ = false;
    std::vector<std::unique_ptr<TLane>> lanes_;
    std::vector<std::thread> threads_;
};

} // namespace talvo
