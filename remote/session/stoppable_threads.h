#pragma once
// Short-lived threads that each run one job with a stop signal of its own,
// owned by the object that starts them. Going away, the owner asks every
// job to stop and waits for it: a job may use what the owner's own owner
// keeps alive (the process-wide server address, say), so it must not
// outlive the owner. A stop interrupts a session's waits, so the wait is
// short; it is bounded all the same, for a job that never looks.

#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace talvo {

class TStopSignal;

class TStoppableThreads {
public:
    explicit TStoppableThreads(std::chrono::milliseconds quitWait);
    // Requests every stop, then waits for the threads up to the bound; a
    // thread still running then is left to delete itself when it ends.
    ~TStoppableThreads();
    TStoppableThreads(const TStoppableThreads &) = delete;
    TStoppableThreads &operator=(const TStoppableThreads &) = delete;

    void Start(std::function<void(const TStopSignal &)> job);
    // The threads whose job has not ended yet.
    int Running() const;

private:
    struct TJobThread {
        std::shared_ptr<TStopSignal> stop; // the job's thread keeps it as long as it runs
        std::unique_ptr<QThread> thread;
    };

    std::chrono::milliseconds quitWait_;
    std::vector<TJobThread> threads_;
};

} // namespace talvo
