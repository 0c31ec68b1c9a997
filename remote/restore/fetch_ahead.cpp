#include "restore/fetch_ahead.h"

#include "restore/file_decode.h"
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

TFetchAhead::TDecoders::~TDecoders()
{
    owner_.EndServing();
    for (std::thread &thread : threads_)
        thread.join();
}

void TFetchAhead::TDecoders::Start(TJobContext &context)
{
    const bool sealed = std::any_of(owner_.plans_.begin(), owner_.plans_.end(),
                                    [](const TFilePlan &plan) { return plan.Kind == TDecodeKind::Sealed; });
    for (std::size_t decoder = 0; sealed && decoder < kDecoders; ++decoder)
        threads_.push_back(context.StartThread([this] { owner_.Decoder(); }));
}

TFetchAhead::TFetchAhead(TJobContext &context, std::vector<TFilePlan> plans)
    : context_(context), plans_(std::move(plans)), aheadName_(context.TempFile), slots_(plans_.size()),
      decoders_(*this)
{
    const std::size_t lanes = LaneCount(context_, plans_);
    if (lanes == 0)
        return;
    // Versions outside the date filter now are not fetched ahead: the walk
    // passes them by, or fetches one itself if the filter changed meanwhile.
    for (std::size_t index = 0; index < plans_.size(); ++index) {
        if (!InsideDateFilter(context_, plans_[index].VersionDate))
            slots_[index].State = TState::Walks;
    }
    // "Non pour tous" of an earlier folder holds from this one's start.
    if (context_.Answers.NoToAll)
        SkipExisting();
    if (!context_.ReadAheadLanes)
        context_.ReadAheadLanes = std::make_shared<TReadAheadLanes>(context_);
    lanes_ = context_.ReadAheadLanes;
    try {
        lanes_->Serve(*this, lanes);
        decoders_.Start(context_);
    } catch (const std::system_error &) {
        lanes_->Leave(*this);
        throw;
    }
}

TFetchAhead::~TFetchAhead()
{
    if (lanes_)
        lanes_->Leave(*this);
}

void TFetchAhead::EndServing()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        InterruptTransfers();
    }
    changed_.notify_all();
}

void TFetchAhead::InterruptTransfers()
{
    for (TStopSignal *transfer : transfers_)
        transfer->Request();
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
    if (skipExisting_)
        return;
    skipExisting_ = true;
    // Looked at once, outside the lock: of the targets, only the walk writes any.
    std::vector<std::size_t> existing;
    for (std::size_t index = position_; index < plans_.size(); ++index) {
        const std::optional<QString> &target = plans_[index].Target;
        if (target && PathExists(QFile::encodeName(*target).toStdString()))
            existing.push_back(index);
    }
    const std::lock_guard lock(mutex_);
    for (const std::size_t index : existing) {
        if (slots_[index].State == TState::Waiting)
            slots_[index].State = TState::Walks;
    }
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
    const auto busy = [&] { return slot.State == TState::Fetching || slot.State == TState::Decoding; };
    const auto moved = [&] { return !busy() || slot.Reports != shown; };
    while (busy()) {
        if (slot.Reports != shown) {
            shown = slot.Reports;
            const TProgressNote note = slot.Progress;
            lock.unlock();
            Show(note);
            lock.lock();
        } else if (!changed_.wait_for(lock, kStopCheck, moved) && Cancelled()) {
            InterruptTransfers();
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
    bool walkWaits = false; // only the walk waits for progress, on its own version
    {
        const std::lock_guard lock(mutex_);
        slots_[index].Progress = note;
        ++slots_[index].Reports;
        walkWaits = index == position_;
    }
    if (walkWaits)
        changed_.notify_all();
}

void TFetchAhead::Serve(TSFTPTool &session, TStopSignal &interrupt)
{
    while (!interrupt.IsRequested()) {
        std::optional<std::size_t> index;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (index = NextForLane()).has_value(); });
            if (stopping_)
                return;
            slots_[*index].State = TState::Fetching;
            transfers_.push_back(&interrupt);
        }
        Fetch(session, interrupt, *index);
    }
}

// The first version not yet started from the walk's on, within the bounds.
std::optional<std::size_t> TFetchAhead::NextForLane() const
{
    for (std::size_t index = position_; index < slots_.size(); ++index) {
        const TSlot &slot = slots_[index];
        if (slot.State == TState::Waiting && ForLanes(plans_[index]))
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
        if (ahead == index || state == TState::Fetching || state == TState::Fetched ||
            state == TState::Decoding) {
            ++files;
            bytes += ListedSize(plans_[ahead]);
        }
    }
    return index == position_ || (files <= kAheadFiles && bytes <= kAheadBytes);
}

// The decoders' loop: the nearest version fetched and not yet tried, until the walk ends.
void TFetchAhead::Decoder()
{
    for (;;) {
        std::optional<std::size_t> index;
        TFetched fetched;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (index = NextToDecode()).has_value(); });
            if (stopping_)
                return;
            TSlot &slot = slots_[*index];
            slot.State = TState::Decoding;
            slot.DecodeTried = true;
            fetched = std::move(slot.Fetched);
        }
        DecodeAhead(*index, fetched);
        Deliver(*index, TState::Decoding, std::move(fetched));
    }
}

// Beyond the walk's version: the walk decodes its own on all its threads.
std::optional<std::size_t> TFetchAhead::NextToDecode() const
{
    for (std::size_t index = position_ + 1; index < slots_.size(); ++index) {
        const TSlot &slot = slots_[index];
        if (slot.State == TState::Fetched && !slot.DecodeTried && slot.Fetched.Result == srOk &&
            plans_[index].Kind == TDecodeKind::Sealed)
            return index;
    }
    return std::nullopt;
}

// A sealed version into a file beside the target, put in place once the walk
// gets there. Only a success is kept: the walk decodes again what failed, so
// that what it says and asks is as one by one.
void TFetchAhead::DecodeAhead(std::size_t index, TFetched &fetched)
{
    TFilePlan beside = plans_[index];
    try {
        fetched.DecodedFile = MakeReplacement(*beside.Target);
    } catch (const std::system_error &) {
        return;
    }
    beside.Target = QFile::decodeName(QByteArray::fromStdString(fetched.DecodedFile->Path().string()));
    bool cut = false; // by the walk's end or a stop: the file may be incomplete
    const TDecodeHooks hooks{[this, index, &cut](int percent, bool &cancel) {
                                 Note(index, {true, 0, 0, percent});
                                 cut = cut || Stopping() || Cancelled();
                                 cancel = cut;
                             },
                             {}};
    const TDecodeOutcome outcome =
        DecodeFile(beside, fetched.Download, context_.Places.Pin, false, hooks, kDecoderWorkers);
    if (cut || outcome.Kind != TDecodeOutcome::Decoded)
        fetched.DecodedFile.reset();
}

void TFetchAhead::Fetch(TSFTPTool &session, TStopSignal &interrupt, std::size_t index)
{
    const auto transferEnded = [this, &interrupt] {
        const std::lock_guard lock(mutex_);
        std::erase(transfers_, &interrupt);
    };
    const TFilePlan &plan = plans_[index];
    TFetched fetched;
    try {
        fetched.Replacement = MakeReplacement(aheadName_);
    } catch (const std::system_error &) {
        transferEnded();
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
    transferEnded();
    Deliver(index, TState::Fetching, std::move(fetched));
}

// Hands the version's bytes to its slot, unless the walk has passed it by
// since: then `fetched` removes its files as it goes, outside the lock.
void TFetchAhead::Deliver(std::size_t index, TState from, TFetched fetched)
{
    {
        const std::lock_guard lock(mutex_);
        TSlot &slot = slots_[index];
        if (slot.State == from) {
            slot.Fetched = std::move(fetched);
            slot.State = TState::Fetched;
        }
    }
    changed_.notify_all();
}

} // namespace talvo
