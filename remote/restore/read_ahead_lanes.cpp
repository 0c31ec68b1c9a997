#include "restore/read_ahead_lanes.h"

#include "restore/fetch_ahead.h"
#include "session/sftp_result.h"

#include <algorithm>
#include <utility>

namespace talvo {

TReadAheadLanes::TReadAheadLanes(TJobContext &context) : context_(context) {}

TReadAheadLanes::~TReadAheadLanes()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const std::unique_ptr<TLane> &lane : lanes_)
            lane->Interrupt->Request();
    }
    changed_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

void TReadAheadLanes::Serve(TFetchAhead &walk, std::size_t count)
{
    {
        const std::lock_guard lock(mutex_);
        walk_ = &walk;
    }
    changed_.notify_all();
    while (lanes_.size() < count) {
        auto lane = std::make_unique<TLane>();
        lane->Interrupt = std::make_unique<TStopSignal>();
        lane->Session = context_.NewSession(*lane->Interrupt);
        threads_.push_back(context_.StartThread([this, &started = *lane] { Run(started); }));
        const std::lock_guard lock(mutex_);
        lanes_.push_back(std::move(lane));
    }
}

void TReadAheadLanes::Leave(TFetchAhead &walk)
{
    {
        const std::lock_guard lock(mutex_);
        if (walk_ == &walk)
            walk_ = nullptr;
    }
    walk.EndServing();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        return std::none_of(lanes_.begin(), lanes_.end(),
                            [&](const std::unique_ptr<TLane> &lane) { return lane->Serving == &walk; });
    });
}

void TReadAheadLanes::Run(TLane &lane)
{
    do {
        if (lane.Session->Connect({}, {}, context_.Password) != srOk)
            return;
        while (!lane.Interrupt->IsRequested()) {
            TFetchAhead *walk = NextWalk(lane);
            if (!walk)
                return;
            walk->Serve(*lane.Session, *lane.Interrupt);
            Left(lane);
        }
    } while (!context_.StopRequested() && !context_.Terminated() && Renew(lane));
}

// The walk of the moment, once there is one; none when the lanes end.
TFetchAhead *TReadAheadLanes::NextWalk(TLane &lane)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || walk_; });
    if (stopping_)
        return nullptr;
    lane.Serving = walk_;
    return walk_;
}

void TReadAheadLanes::Left(TLane &lane)
{
    {
        const std::lock_guard lock(mutex_);
        lane.Serving = nullptr;
    }
    changed_.notify_all();
}

// A fresh session in place of an interrupted one; false once the lanes end.
bool TReadAheadLanes::Renew(TLane &lane)
{
    // The old session goes before the signal it waits on, outside the lock.
    std::unique_ptr<TStopSignal> oldInterrupt;
    std::unique_ptr<TSFTPTool> oldSession;
    const std::lock_guard lock(mutex_);
    if (stopping_)
        return false;
    oldInterrupt = std::exchange(lane.Interrupt, std::make_unique<TStopSignal>());
    oldSession = std::exchange(lane.Session, context_.NewSession(*lane.Interrupt));
    return true;
}

} // namespace talvo
