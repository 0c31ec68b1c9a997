#include "restore/fetch_ahead.h"

#include "restore/replacement.h"
#include "session/sftp_result.h"

#include "files/file_layer.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace talvo {
namespace {

// How often a walk waiting for a lane looks at the stop request and Terminate,
// which then interrupt the lanes' network waits at once.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

bool ForLanes(const TFilePlan &plan)
{
    return plan.Fetchable() && plan.Kind != TDecodeKind::Raw;
}

std::size_t LaneCount(const std::vector<TFilePlan> &plans)
{
    const auto fetchable = std::size_t(std::count_if(plans.begin(), plans.end(), ForLanes));
    // The walk fetches the first version itself while the lanes connect.
    return fetchable < 2 ? 0 : std::min(TFetchAhead::kLanes, fetchable - 1);
}

std::uint64_t ListedSize(const TFilePlan &plan)
{
    return plan.Item->Attributes.Size;
}

} // namespace

TFetchAhead::TLanes::~TLanes()
{
    owner_.Stop();
    for (std::thread &thread : threads_)
        thread.join();
}

void TFetchAhead::TLanes::Start(TJobContext &context, std::function<void()> body)
{
    threads_.push_back(context.StartThread(std::move(body)));
}

TFetchAhead::TFetchAhead(TJobContext &context, std::vector<TFilePlan> plans)
    : context_(context), plans_(std::move(plans)), aheadName_(context.TempFile), slots_(plans_.size()),
      lanes_(*this)
{
    for (std::size_t lane = 0; lane < LaneCount(plans_); ++lane) {
        sessions_.push_back(context_.NewSession(stop_));
        TSFTPTool &session = *sessions_.back();
        lanes_.Start(context_, [this, &session] { Lane(session); });
    }
}

TFetchAhead::~TFetchAhead() = default;

void TFetchAhead::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.Request();
    changed_.notify_all();
}

bool TFetchAhead::Cancelled() const
{
    return context_.StopRequested() || context_.Terminated();
}

void TFetchAhead::MoveTo(std::size_t index)
{
    std::vector<TFetched> dropped;
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t passed = position_; passed < index; ++passed) {
            TSlot &slot = slots_[passed];
            if (slot.State == TState::Fetched)
                dropped.push_back(std::move(slot.Fetched));
            if (slot.State != TState::Walks)
                slot.State = TState::Gone; // a lane still fetching it drops it when done
        }
        position_ = index;
    }
    changed_.notify_all();
    // `dropped` removes its files as it goes, outside the lock.
}

void TFetchAhead::SkipExisting()
{
    const std::lock_guard lock(mutex_);
    skipExisting_ = true;
}

std::optional<TFetched> TFetchAhead::Take(std::size_t index)
{
    std::unique_lock lock(mutex_);
    TSlot &slot = slots_[index];
    if (slot.State == TState::Waiting)
        slot.State = TState::Walks;
    if (slot.State == TState::Walks)
        return std::nullopt;
    context_.TransferSize = std::int64_t(ListedSize(plans_[index]));
    context_.MarkTick();
    std::uint64_t shown = 0;
    const auto moved = [&] { return slot.State != TState::Fetching || slot.Current != shown; };
    while (slot.State == TState::Fetching) {
        if (slot.Current != shown) {
            shown = slot.Current;
            const std::uint64_t total = slot.Total;
            lock.unlock();
            bool cancel = false; // the lane's own handler cancels
            context_.TransferProgress(total, shown, cancel);
            lock.lock();
        } else if (!changed_.wait_for(lock, kStopCheck, moved) && Cancelled()) {
            stop_.Request();
        }
    }
    if (slot.State == TState::Walks)
        return std::nullopt;
    TFetched fetched = std::move(slot.Fetched);
    slot.State = TState::Gone;
    lock.unlock();
    context_.TransferSize = GetFileSize64(QFile::encodeName(fetched.Download).toStdString());
    context_.MarkTick();
    return fetched;
}

void TFetchAhead::Lane(TSFTPTool &session)
{
    if (session.Connect({}, {}, context_.Password) != srOk)
        return; // its versions are left to the other lanes and to the walk
    for (;;) {
        std::optional<std::size_t> index;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (index = NextForLane()).has_value(); });
            if (stopping_)
                return;
            slots_[*index].State = TState::Fetching;
        }
        Fetch(session, *index);
    }
}

// The first version not yet started from the walk's on, within the bounds.
std::optional<std::size_t> TFetchAhead::NextForLane()
{
    for (std::size_t index = position_; index < slots_.size(); ++index) {
        TSlot &slot = slots_[index];
        if (slot.State != TState::Waiting || !ForLanes(plans_[index]))
            continue;
        if (skipExisting_ && PathExists(QFile::encodeName(*plans_[index].Target).toStdString())) {
            slot.State = TState::Walks;
            continue;
        }
        return WithinBounds(index) ? std::optional(index) : std::nullopt;
    }
    return std::nullopt;
}

bool TFetchAhead::WithinBounds(std::size_t index) const
{
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    for (std::size_t ahead = position_ + 1; ahead <= index; ++ahead) {
        const TState state = slots_[ahead].State;
        if (ahead == index || state == TState::Fetching || state == TState::Fetched) {
            ++files;
            bytes += ListedSize(plans_[ahead]);
        }
    }
    return index == position_ || (files <= kAheadFiles && bytes <= kAheadBytes);
}

void TFetchAhead::Fetch(TSFTPTool &session, std::size_t index)
{
    const TFilePlan &plan = plans_[index];
    TFetched fetched;
    try {
        fetched.Replacement = MakeReplacement(aheadName_);
    } catch (const std::system_error &) {
        const std::lock_guard lock(mutex_);
        if (slots_[index].State == TState::Fetching)
            slots_[index].State = TState::Walks; // the walk's own download reports the failure
        changed_.notify_all();
        return;
    }
    fetched.Download = QFile::decodeName(QByteArray::fromStdString(fetched.Replacement->Path().string()));
    session.CurrentDir = plan.RemoteFolder;
    session.OnProgress = [this, index](std::uint64_t total, std::uint64_t current, bool &cancel) {
        {
            const std::lock_guard lock(mutex_);
            slots_[index].Total = total;
            slots_[index].Current = current;
            cancel = stopping_;
        }
        changed_.notify_all();
        cancel = cancel || Cancelled();
    };
    fetched.Result = session.DownloadFile(fetched.Replacement->Path(), *plan.Item);
    TFetched unused; // a version the walk has passed by meanwhile
    {
        const std::lock_guard lock(mutex_);
        TSlot &slot = slots_[index];
        if (slot.State == TState::Fetching) {
            slot.Fetched = std::move(fetched);
            slot.State = TState::Fetched;
        } else {
            unused = std::move(fetched);
        }
    }
    changed_.notify_all();
}

} // namespace talvo
