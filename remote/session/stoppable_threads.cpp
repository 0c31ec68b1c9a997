/*
 * Runs each job on its own QThread with its own stop signal and keeps both in threads_. Start
 * first drops entries whose thread has finished, so the list holds only jobs that had not ended by
 * the last Start. The destructor requests every stop before waiting, so the jobs stop side by
 * side, and a single deadline bounds the whole wait.
 */
#include "session/stoppable_threads.h"

#include "sftp/stop_signal.h"

#include <QThread>

#include <algorithm>

namespace talvo {

TStoppableThreads::TStoppableThreads(std::chrono::milliseconds quitWait) : quitWait_(quitWait)
{
}

TStoppableThreads::~TStoppableThreads()
{
    for (const TJobThread &job : threads_)
        job.stop->Request();
    const QDeadlineTimer deadline(quitWait_);
    for (TJobThread &job : threads_) {
        if (job.thread->wait(deadline))
            continue;
        // Deleting a running thread aborts the process. A thread that
        // ended just now is merely leaked.
        QThread *orphan = job.thread.release();
        // The orphan deletes itself once it finishes; its stop signal lives on through the copy
        // its job holds.
        QObject::connect(orphan, &QThread::finished, orphan, &QObject::deleteLater);
    }
}

void TStoppableThreads::Start(std::function<void(const TStopSignal &)> job)
{
    std::erase_if(threads_, [](const TJobThread &ended) { return ended.thread->isFinished(); });
    auto stop = std::make_shared<TStopSignal>();
    // The lambda holds its own copy of the stop pointer, so the signal outlives the entry in
    // threads_.
    std::unique_ptr<QThread> thread(QThread::create([job = std::move(job), stop] { job(*stop); }));
    thread->start();
    threads_.push_back({std::move(stop), std::move(thread)});
}

int TStoppableThreads::Running() const
{
    return int(std::count_if(threads_.begin(), threads_.end(),
                             [](const TJobThread &job) { return !job.thread->isFinished(); }));
}

} // namespace talvo
