#pragma once
// One run at a time of a job that may block in the network (a connection
// test), on threads that its owner keeps (TStoppableThreads). Starting a run,
// Drop, or this object going away tells the running one to stop and drops its
// result, without waiting for it: it may sit in name resolution, which no
// stop interrupts, and ends on its own. Only the latest run's result is
// handed on, later, on the application's thread. Used from that thread only.

#include "session/stoppable_threads.h"
#include "sftp/stop_signal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <utility>

namespace talvo {

template <typename TResult> class TLatestRun {
public:
    using TJob = std::function<TResult(const TStopSignal &stop)>;
    using TDone = std::function<void(const TResult &result)>;

    explicit TLatestRun(TStoppableThreads &threads) : threads_(threads) {}
    ~TLatestRun() { Drop(); }
    TLatestRun(const TLatestRun &) = delete;
    TLatestRun &operator=(const TLatestRun &) = delete;

    // `done` runs once, unless a newer run starts, Drop is called or this
    // object goes away before the result arrives.
    void Start(TJob job, TDone done)
    {
        Drop();
        const std::weak_ptr<TState> state = state_;
        const int run = state_->latest;
        state_->running = threads_.Start(
            [job = std::move(job), done = std::move(done), state, run](const TStopSignal &stop) {
                TResult result = job(stop);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [state, run, result = std::move(result), done] {
                        const std::shared_ptr<TState> owner = state.lock();
                        if (!owner || owner->latest != run)
                            return;
                        owner->running.reset();
                        done(result);
                    },
                    Qt::QueuedConnection);
            });
    }

    // Tells the running one to stop; its result is dropped.
    void Drop()
    {
        ++state_->latest;
        if (state_->running)
            state_->running->Request();
        state_->running.reset();
    }

private:
    // Read by the result's delivery, which finds it gone with this object.
    struct TState {
        int latest = 0;                       // the number of the run whose result counts
        std::shared_ptr<TStopSignal> running; // the latest run's stop, until its result arrives
    };

    TStoppableThreads &threads_;
    std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

} // namespace talvo
