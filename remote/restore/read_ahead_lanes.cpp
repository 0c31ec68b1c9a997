#include "restore/read_ahead_lanes.h"

#include "restore/fetch_ahead.h"
#include "session/sftp_result.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace talvo {

TReadAheadLanes::TReadAheadLanes(TJobContext &context, std::chrono::milliseconds stallTimeout)
    : context_(context), stallTimeout_(stallTimeout)
{
    // A thread that started is always joined: its place is there before it starts.
    threads_.reserve(TFetchAhead::kLanes);
    context_.Tool.OnAttemptFailed = [this] { EndAll(); };
}

TReadAheadLanes::~TReadAheadLanes()
{
    context_.Tool.OnAttemptFailed = nullptr;
    EndAll();
}

bool TReadAheadLanes::Serve(TFetchAhead &walk, std::size_t count)
{
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        walk_ = &walk;
        wanted_ = std::min(std::max(wanted_, count), TFetchAhead::kLanes);
        StartMore();
    }
    changed_.notify_all();
    return true;
}

void TReadAheadLanes::StartMore()
{
    while (!stopping_ && !noMoreStarts_ && lanes_.size() < wanted_ && loggingIn_ < kLoginsAtOnce) {
        auto lane = std::make_unique<TLane>();
        lane->Interrupt = std::make_unique<TStopSignal>();
        lane->Session = context_.NewSession(*lane->Interrupt);
        lane->Session->AttemptOnce();
        TLane &started = *lane;
        lanes_.push_back(std::move(lane));
        try {
            threads_.push_back(context_.StartThread([this, &started] { Run(started); }));
        } catch (const std::system_error &) {
            // The walks fetch on their own, as when the server refuses lanes.
            lanes_.pop_back();
            noMoreStarts_ = true;
            return;
        }
        ++loggingIn_;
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

void TReadAheadLanes::EndAll()
{
    TFetchAhead *walk = nullptr;
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        walk = std::exchange(walk_, nullptr);
        for (const std::unique_ptr<TLane> &lane : lanes_)
            lane->Interrupt->Request();
        threads.swap(threads_);
    }
    changed_.notify_all();
    if (walk)
        walk->EndServing();
    for (std::thread &thread : threads)
        thread.join();
    for (const std::unique_ptr<TLane> &lane : lanes_) {
        if (lane->Failed)
            context_.Tool.AdoptLog(lane->Log);
        lane->Log.clear();
    }
}

void TReadAheadLanes::Run(TLane &lane)
{
    while (LogIn(lane) && ServeWalks(lane) && !context_.StopRequested() && !context_.Terminated() &&
           Renew(lane)) {
    }
    // The server counts the session against the account: it goes at once.
    lane.Log += lane.Session->LogLines();
    lane.Session.reset();
}

bool TReadAheadLanes::LogIn(TLane &lane)
{
    const int result = lane.Session->Connect({}, {}, context_.Password);
    const std::lock_guard lock(mutex_);
    if (!lane.LoggedInBefore) {
        lane.LoggedInBefore = true;
        --loggingIn_;
    }
    if (result == srOk) {
        StartMore();
        return true;
    }
    lane.Failed = result != srStopped;
    noMoreStarts_ = true;
    return false;
}

// True when the lane's transfer was interrupted and it goes on with a new session.
bool TReadAheadLanes::ServeWalks(TLane &lane)
{
    while (!lane.Interrupt->IsRequested()) {
        TFetchAhead *walk = NextWalk(lane);
        if (!walk)
            return false;
        const TFetchAhead::TServed served = walk->Serve(*lane.Session, *lane.Interrupt);
        Left(lane, served);
        if (served != TFetchAhead::TServed::WalkEnded)
            return false;
    }
    return true;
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

void TReadAheadLanes::Left(TLane &lane, TFetchAhead::TServed served)
{
    {
        const std::lock_guard lock(mutex_);
        lane.Serving = nullptr;
        if (served != TFetchAhead::TServed::WalkEnded) {
            lane.Failed = true;
            noMoreStarts_ = true;
        }
        // A full temp folder: fetching ahead would only fail again.
        if (served == TFetchAhead::TServed::NoRoom)
            stopping_ = true;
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
    lane.Log += lane.Session->LogLines();
    oldInterrupt = std::exchange(lane.Interrupt, std::make_unique<TStopSignal>());
    oldSession = std::exchange(lane.Session, context_.NewSession(*lane.Interrupt));
    lane.Session->AttemptOnce();
    return true;
}

} // namespace talvo
