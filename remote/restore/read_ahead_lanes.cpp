#include "restore/read_ahead_lanes.h"

#include "restore/fetch_ahead.h"
#include "session/sftp_result.h"

#include <algorithm>
#include <utility>

namespace talvo {

TReadAheadLanes::TReadAheadLanes(TJobContext &context, TSetup setup)
    : context_(context), setup_(std::move(setup))
{
    // A thread that started is always joined: its place is there before it starts.
    threads_.reserve(TFetchAhead::kLanes);
    context_.Tool.OnConnectionLost = [this] { EndAll(); };
}

TReadAheadLanes::~TReadAheadLanes()
{
    context_.Tool.OnConnectionLost = nullptr;
    EndAll();
}

bool TReadAheadLanes::Serve(TFetchAhead &walk, std::size_t count)
{
    bool serving = false;
    {
        const std::lock_guard lock(mutex_);
        if (!ended_) {
            walk_ = &walk;
            wanted_ = std::min(std::max(wanted_, count), TFetchAhead::kLanes);
            serving = StartMore();
        }
    }
    changed_.notify_all();
    // Ended before, or a lane could not be made: the walk goes on alone once
    // the lanes are gone.
    if (!serving)
        EndAll();
    return serving;
}

// False when a lane could not be made (its signal, its session or its thread).
bool TReadAheadLanes::StartMore()
{
    try {
        while (!ended_ && lanes_.size() < wanted_ && loggingIn_ < kLoginsAtOnce) {
            auto lane = std::make_unique<TLane>(setup_.MakeSignal());
            lane->Session = context_.NewSession(lane->Link.Interrupt());
            lane->Session->AttemptOnce();
            lane->Session->Client.OnReceived = [this, &link = lane->Link](std::size_t bytes) {
                link.Received(bytes);
                arrived_.fetch_add(bytes, std::memory_order_relaxed);
            };
            TLane &started = *lane;
            lanes_.push_back(std::move(lane));
            try {
                threads_.push_back(context_.StartThread([this, &started] { Run(started); }));
            } catch (...) {
                lanes_.pop_back();
                throw;
            }
            ++loggingIn_;
        }
    } catch (const std::exception &) {
        return false;
    }
    return true;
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

void TReadAheadLanes::End()
{
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        for (const std::unique_ptr<TLane> &lane : lanes_)
            lane->Link.Interrupt().Request();
        // Under the lock, which Leave takes before the walk may go.
        if (TFetchAhead *walk = std::exchange(walk_, nullptr))
            walk->EndServing();
    }
    changed_.notify_all();
}

bool TReadAheadLanes::Ended() const
{
    const std::lock_guard lock(mutex_);
    return ended_;
}

void TReadAheadLanes::EndAll()
{
    End();
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const std::unique_ptr<TLane> &lane : lanes_) {
        if (lane->Failed)
            context_.Tool.AdoptLog(lane->Log);
        lane->Log.clear();
    }
}

// Nothing escapes a lane's thread: whatever goes wrong ends the read-ahead.
void TReadAheadLanes::Run(TLane &lane)
{
    try {
        if (LogIn(lane))
            ServeWalks(lane);
    } catch (const std::exception &) {
        Left(lane);
        lane.Failed = true;
        End();
    }
    // The server counts the session against the account: it goes at once.
    try {
        lane.Log += lane.Session->LogLines();
    } catch (const std::exception &) {
        // Its lines are lost, not the job.
    }
    lane.Session.reset();
}

bool TReadAheadLanes::LogIn(TLane &lane)
{
    const int result = lane.Session->Connect({}, {}, context_.Password);
    bool made = true;
    {
        const std::lock_guard lock(mutex_);
        --loggingIn_;
        if (result == srOk)
            made = StartMore();
    }
    changed_.notify_all();
    if (result != srOk)
        lane.Failed = result != srStopped;
    if (result != srOk || !made)
        End();
    return result == srOk;
}

// Until the lane ends; its session cannot be trusted once interrupted.
void TReadAheadLanes::ServeWalks(TLane &lane)
{
    while (TFetchAhead *walk = NextWalk(lane)) {
        if (lane.Link.Interrupt().IsRequested()) {
            Left(lane);
            return;
        }
        const TFetchAhead::TServed served = walk->Serve(*lane.Session, lane.Link);
        Left(lane);
        if (served == TFetchAhead::TServed::Failed) {
            lane.Failed = true;
            End();
        }
        if (served != TFetchAhead::TServed::WalkEnded)
            return;
    }
}

// The walk of the moment, once there is one; none once the read-ahead has ended.
TFetchAhead *TReadAheadLanes::NextWalk(TLane &lane)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_ || walk_; });
    if (ended_)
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

} // namespace talvo
