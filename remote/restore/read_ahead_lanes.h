#pragma once
// The read-ahead lanes of one restore job: threads, each with a session of its
// own, that fetch versions for the walk of the moment (fetch_ahead.h). They
// start with the first walk that wants them and stay logged in for the walks
// after it, so that a tree of many small folders pays for its logins once.
//
// The read-ahead may only save time, so its first trouble ends it for the
// rest of the job and the walks go on alone, exactly as one by one: a lane
// that fails (its connection cut, its login refused, its link stalled, no room
// for its file, a lane that cannot be made), a walk's own write that finds no
// room, or the worker's own session finding its connection lost, which ends
// the lanes before it tries to reopen it: servers cap an account's sessions,
// and the lanes give theirs back first. Ending interrupts every lane; EndAll
// also waits until each has closed its session.
//
// Lanes start kLoginsAtOnce at a time, more only as logins succeed. A lane
// whose transfer was cancelled (the walk passed its version by, took it over
// or ended) cannot trust its session any more and ends alone; none starts in
// its place. What the lanes that failed logged goes to the worker's session
// log when the lanes end.

#include "restore/decode_growth.h"
#include "restore/lane_link.h"
#include "restore/walk_pace.h"

#include "jobs/job_context.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talvo {

class TFetchAhead;

// What tests vary.
struct TReadAheadSetup {
    // How long the walk waits for a version whose lane's link does not move
    // (lane_link.h) before it fetches the version itself, the read-ahead
    // ended: a walk of small files never waits longer than this for a lane.
    static constexpr std::chrono::milliseconds kStallTimeout{5000};
    std::chrono::milliseconds StallTimeout = kStallTimeout;
    // Makes the signal that interrupts a lane's session; throws, as the
    // signal does, when the system cannot.
    std::function<std::unique_ptr<TStopSignal>()> MakeSignal = [] { return std::make_unique<TStopSignal>(); };
    // Called on a lane's thread once it has handed a version over unfetched,
    // before it lets go of what of it the walk does not keep; given the
    // lane's interrupt.
    std::function<void(const TStopSignal &interrupt)> HandedBack = nullptr;
    // What the temp folder's disk has free as the lanes see it before they
    // take a version; none: the disk's own. A test stands for a disk that
    // another program fills while the lanes write.
    std::function<std::optional<std::uintmax_t>(const QString &folder)> FreeSpace = nullptr;
};

class TReadAheadLanes {
public:
    static constexpr std::size_t kLoginsAtOnce = 2;

    using TSetup = TReadAheadSetup;

    explicit TReadAheadLanes(TJobContext &context, TSetup setup = {});
    // EndAll.
    ~TReadAheadLanes();
    TReadAheadLanes(const TReadAheadLanes &) = delete;
    TReadAheadLanes &operator=(const TReadAheadLanes &) = delete;

    // The lanes work for `walk` from now on, up to `count` of them once
    // started. False once the read-ahead has ended for the job (also when a
    // lane cannot be made now): the walk then fetches everything itself.
    bool Serve(TFetchAhead &walk, std::size_t count);
    // Ends the walk's serving; returns once no lane works for it any more.
    void Leave(TFetchAhead &walk);

    // From any thread: the read-ahead ends for the rest of the job; every lane
    // is interrupted and the walk of the moment is served no more.
    void End();
    bool Ended() const;
    // On the worker's thread: End, and returns once every lane has closed its session.
    void EndAll();

    const TSetup &Setup() const { return setup_; }

    // The job's own pace, over all its walks: the walks' thread's alone.
    TWalkPace Pace;
    // All the bytes that have arrived on the lanes' links, logins included:
    // they load a link the walk may share.
    std::uint64_t Arrived() const { return arrived_.load(std::memory_order_relaxed); }
    // What the walks' decodes have written, for the room the lanes leave them.
    TDecodeGrowth &Growth() { return growth_; }
    const TDecodeGrowth &Growth() const { return growth_; }

private:
    struct TLane {
        explicit TLane(std::unique_ptr<TStopSignal> interrupt) : Link(std::move(interrupt)) {}
        TLaneLink Link;
        std::unique_ptr<TSFTPTool> Session; // goes before the signal it waits on
        const TFetchAhead *Serving = nullptr;
        QStringList Log;     // of its session, once it is gone
        bool Failed = false; // its log is worth the worker's
    };

    bool StartMore(); // with the lock held
    void Run(TLane &lane);
    bool LogIn(TLane &lane);
    void ServeWalks(TLane &lane);
    TFetchAhead *NextWalk(TLane &lane);
    void Left(TLane &lane);

    TJobContext &context_;
    const TSetup setup_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    TFetchAhead *walk_ = nullptr;
    std::size_t wanted_ = 0;
    std::size_t loggingIn_ = 0;
    bool ended_ = false;
    std::vector<std::unique_ptr<TLane>> lanes_;
    std::vector<std::thread> threads_;
    std::atomic<std::uint64_t> arrived_ = 0;
    TDecodeGrowth growth_;
};

} // namespace talvo
