#include "restore/fetch_ahead.h"

#include "restore/replacement.h"
#include "restore/restore_stages.h"
#include "session/sftp_result.h"

#include "datamodule/native_path.h"
#include "files/file_layer.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

std::size_t LaneCount(const TJobContext &context, const std::vector<TFilePlan> &plans)
{
    // Lanes beside the job's session would multiply the user's speed limit,
    // and under a limit the link is busy anyway.
    if (context.SpeedLimited())
        return 0;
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
    for (std::size_t lane = 0; lane < LaneCount(context_, plans_); ++lane) {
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

bool TFetchAhead::Stopping()
{
    const std::lock_guard lock(mutex_);
    return stopping_;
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
    std::uint64_t shown = 0; // reports
    const auto moved = [&] { return slot.State != TState::Fetching || slot.Reports != shown; };
    while (slot.State == TState::Fetching) {
        if (slot.Reports != shown) {
            shown = slot.Reports;
            const TProgressNote note = slot.Progress;
            lock.unlock();
            Show(note);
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
    if (fetched.Result == srOk && !fetched.DecodedFile)
        UnderTempFile(fetched);
    return fetched;
}

void TFetchAhead::Show(const TProgressNote &note)
{
    if (note.Decoding) {
        context_.DecodeProgress(note.Percent);
        return;
    }
    bool cancel = false; // the lane's own handler cancels
    context_.TransferProgress(note.Total, note.Current, cancel);
}

// The walk decodes it from the worker's TempFile, as it would have fetched it:
// a failure's text names the same file.
void TFetchAhead::UnderTempFile(TFetched &fetched)
{
    PrepareTempFile(context_);
    std::error_code error;
    std::filesystem::rename(fetched.Replacement->Path(), NativePath(context_.TempFile), error);
    if (error)
        return;
    fetched.Download = context_.TempFile;
    fetched.Replacement.reset(); // its name is gone
}

void TFetchAhead::Note(std::size_t index, const TProgressNote &note)
{
    {
        const std::lock_guard lock(mutex_);
        slots_[index].Progress = note;
        ++slots_[index].Reports;
    }
    changed_.notify_all();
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

bool TFetchAhead::EnterDecode()
{
    const std::lock_guard lock(mutex_);
    if (decodingAhead_ == kAheadDecodes)
        return false;
    ++decodingAhead_;
    return true;
}

// A sealed version into a file beside the target, put in place once the walk
// gets there. Only a success is kept: the walk decodes again what failed, so
// that what it says and asks is as one by one.
void TFetchAhead::DecodeAhead(std::size_t index, TFetched &fetched)
{
    TFilePlan beside = plans_[index];
    // An extraction writes what the archive names, not the target: not before its question.
    if (beside.Kind != TDecodeKind::Sealed || !EnterDecode())
        return;
    struct TLeave {
        TFetchAhead &ahead;
        ~TLeave()
        {
            const std::lock_guard lock(ahead.mutex_);
            --ahead.decodingAhead_;
        }
    } leave{*this};
    try {
        fetched.DecodedFile = MakeReplacement(*beside.Target);
    } catch (const std::system_error &) {
        return;
    }
    beside.Target = QFile::decodeName(QByteArray::fromStdString(fetched.DecodedFile->Path().string()));
    bool cut = false; // by the walk's end: the file may be incomplete
    const TDecodeHooks hooks{[this, index, &cut](int percent, bool &cancel) {
                                 Note(index, {true, 0, 0, percent});
                                 cut = cut || Stopping();
                                 cancel = cut;
                             },
                             {}};
    const TDecodeOutcome outcome = DecodeFile(beside, fetched.Download, context_.Places.Pin, false, hooks);
    if (cut || outcome.Kind != TDecodeOutcome::Decoded) {
        fetched.DecodedFile.reset();
        return;
    }
    fetched.Decoded = outcome;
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
    session.Client.DownloadBlockSize = kLaneBlock; // a reconnect sets the client's own again
    session.OnProgress = [this, index](std::uint64_t total, std::uint64_t current, bool &cancel) {
        Note(index, {false, total, current, 0});
        cancel = Stopping() || Cancelled();
    };
    fetched.Result = session.DownloadFile(fetched.Replacement->Path(), *plan.Item);
    if (fetched.Result == srOk)
        DecodeAhead(index, fetched);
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
