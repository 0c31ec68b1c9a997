#pragma once
// One run at a time of a job that may block in the network (a connection
// test), on threads that its owner keeps (TStoppableThreads). Starting a run,
// Drop, or this object going away tells the running one to stop and drops its
// result, without waiting for it: it may sit in name resolution, which no
// stop interrupts, and ends on its own. Only the latest run's result is
// handed on, later, on the thread that made this object.

#include <QObject>

#include <functional>
#include <memory>

namespace talvo {

class TStopSignal;
class TStoppableThreads;

// What does not depend on the result's type.
class TLatestRunBase : public QObject {
    Q_OBJECT
public:
    ~TLatestRunBase() override;
    // Tells the running one to stop; its result is dropped.
    void Drop();

protected:
    explicit TLatestRunBase(TStoppableThreads &threads);
    // What a run hands on: it runs on this object's thread.
    using TDelivery = std::function<void()>;
    // Starts `job` as the latest run; what it returns runs while it is still the latest.
    void StartRun(std::function<TDelivery(const TStopSignal &)> job);

private:
    struct TMailbox;
    // Runs the latest run's delivery from the mailbox; the others are dropped.
    Q_INVOKABLE void TakeDeliveries();

    TStoppableThreads &threads_;
    // The runs' results cross to this object's thread under a lock of their
    // own, so the hand-over does not rest on the event queue's internals alone.
    std::shared_ptr<TMailbox> mailbox_;
    int latest_ = 0;                       // the number of the run whose result counts
    std::shared_ptr<TStopSignal> running_; // its stop, until its result arrives
};

template <typename TResult> class TLatestRun : public TLatestRunBase {
public:
    using TJob = std::function<TResult(const TStopSignal &stop)>;
    using TDone = std::function<void(const TResult &result)>;

    explicit TLatestRun(TStoppableThreads &threads) : TLatestRunBase(threads) {}

    // `done` runs once, unless a newer run starts, Drop is called or this
    // object goes away before the result arrives.
    void Start(TJob job, TDone done)
    {
        StartRun([job = std::move(job), done = std::move(done)](const TStopSignal &stop) -> TDelivery {
            return [result = job(stop), done] { done(result); };
        });
    }
};

} // namespace talvo
