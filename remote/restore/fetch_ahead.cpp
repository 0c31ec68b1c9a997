#include "restore/fetch_ahead.h"

#include "restore/ahead_files.h"
#include "restore/file_decode.h"
#include "restore/read_ahead_lanes.h"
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
    Join();
}

void TFetchAhead::TDecoders::Start(TJobContext &context)
{
    const bool sealed = std::any_of(owner_.plans_.begin(), owner_.plans_.end(),
                                    [](const TFilePlan &plan) { return plan.Kind == TDecodeKind::Sealed; });
    try {
        for (std::size_t decoder = 0; sealed && decoder < kDecoders; ++decoder)
            threads_.push_back(context.StartThread([this] { owner_.Decoder(); }));
    } catch (const std::system_error &) {
        // Fewer decoders, or none: the walk decodes what they do not.
    }
}

// The decoders leave once their walk stops being served.
void TFetchAhead::TDecoders::Join()
{
    owner_.EndServing();
    for (std::thread &thread : threads_)
        thread.join();
    threads_.clear();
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
    if (!context_.ReadAheadLanes->Serve(*this, lanes))
        return;
    lanes_ = context_.ReadAheadLanes;
    decoders_.Start(context_);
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
    for (const TSlot &slot : slots_) {
        if (slot.Transfer)
            slot.Transfer->Request();
    }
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
            if (slot.Transfer) { // cancelled at its next progress, counted until then
                ++passedFiles_;
                passedBytes_ += ListedSize(plans_[passed]);
            }
            slot.State = TState::Walks;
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

bool TFetchAhead::GiveRoomBack()
{
    if (!lanes_)
        return false;
    lanes_->EndAll();
    lanes_.reset();
    decoders_.Join();
    std::vector<TFetched> dropped;
    {
        const std::lock_guard lock(mutex_);
        for (TSlot &slot : slots_) {
            if (slot.State == TState::Fetched)
                dropped.push_back(std::move(slot.Fetched));
            slot.State = TState::Walks;
        }
    }
    return true;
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
    const std::chrono::steady_clock::duration stallTimeout = lanes_->StallTimeout();
    std::uint64_t shown = 0; // reports
    auto lastMove = std::chrono::steady_clock::now();
    const auto busy = [&] { return slot.State == TState::Fetching || slot.State == TState::Decoding; };
    const auto moved = [&] { return !busy() || slot.Reports != shown; };
    while (busy()) {
        if (slot.Reports != shown) {
            shown = slot.Reports;
            lastMove = std::chrono::steady_clock::now();
            const TProgressNote note = slot.Progress;
            lock.unlock();
            Show(note);
            lock.lock();
            continue;
        }
        const auto still = std::chrono::steady_clock::now() - lastMove;
        if (slot.State == TState::Fetching && still >= stallTimeout) {
            // A lane whose link went silent would hold the walk until its
            // socket's time-out: the walk fetches the version itself.
            slot.Transfer->Request();
            slot.State = TState::Walks;
            break;
        }
        if (!changed_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(stallTimeout - still, kStopCheck), moved) && Cancelled())
            InterruptTransfers();
    }
    if (slot.State == TState::Walks)
        return std::nullopt;
    TFetched fetched = std::move(slot.Fetched);
    slot.State = TState::Walks;
    lock.unlock();
    context_.TransferSize = GetFileSize64(QFile::encodeName(fetched.Download).toStdString());
    context_.MarkTick();
    if (!fetched.DecodedFile)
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

// Whether the version is still wanted from the lane or decoder reporting.
bool TFetchAhead::Note(std::size_t index, const TProgressNote &note)
{
    bool walkWaits = false; // only the walk waits for progress, on its own version
    bool wanted = false;
    {
        const std::lock_guard lock(mutex_);
        TSlot &slot = slots_[index];
        slot.Progress = note;
        ++slot.Reports;
        walkWaits = index == position_;
        wanted = !stopping_ && (slot.State == TState::Fetching || slot.State == TState::Decoding);
    }
    if (walkWaits)
        changed_.notify_all();
    return wanted;
}

TFetchAhead::TServed TFetchAhead::Serve(TSFTPTool &session, TStopSignal &interrupt)
{
    while (!interrupt.IsRequested()) {
        std::optional<std::size_t> index;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (index = NextForLane()).has_value(); });
            if (stopping_)
                break;
            slots_[*index].State = TState::Fetching;
            slots_[*index].Transfer = &interrupt;
        }
        if (const std::optional<TServed> ended = Fetch(session, *index))
            return *ended;
    }
    return TServed::WalkEnded;
}

// The first version not yet started beyond the walk's, within the bounds.
std::optional<std::size_t> TFetchAhead::NextForLane() const
{
    if (noRoom_)
        return std::nullopt;
    for (std::size_t index = position_ + 1; index < slots_.size(); ++index) {
        const TSlot &slot = slots_[index];
        if (slot.State == TState::Waiting && ForLanes(plans_[index]))
            return WithinBounds(index) ? std::optional(index) : std::nullopt;
    }
    return std::nullopt;
}

bool TFetchAhead::WithinBounds(std::size_t index) const
{
    std::size_t files = passedFiles_;
    std::uint64_t bytes = passedBytes_;
    for (std::size_t ahead = position_ + 1; ahead <= index; ++ahead) {
        const TState state = slots_[ahead].State;
        if (ahead == index || state == TState::Fetching || state == TState::Fetched ||
            state == TState::Decoding) {
            ++files;
            bytes += ListedSize(plans_[ahead]);
        }
    }
    return files <= kAheadFiles && bytes <= kAheadBytes;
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
        if (slot.State == TState::Fetched && !slot.DecodeTried && plans_[index].Kind == TDecodeKind::Sealed)
            return index;
    }
    return std::nullopt;
}

// A file beside the target, created exclusively so that no file of the user's
// is touched, under a name no version of the walk is restored to.
std::unique_ptr<TRestoreReplacement> TFetchAhead::MakeDecodedFile(const QString &target) const
{
    for (;;) {
        std::unique_ptr<TRestoreReplacement> file = MakeReplacement(target);
        const QString made = QFile::decodeName(QByteArray::fromStdString(file->Path().string()));
        if (std::none_of(plans_.begin(), plans_.end(), [&](const TFilePlan &plan) { return plan.Target == made; }))
            return file;
    }
}

// A sealed version into a file beside the target, put in place once the walk
// gets there. Only a success is kept: the walk decodes again what failed, so
// that what it says and asks is as one by one.
void TFetchAhead::DecodeAhead(std::size_t index, TFetched &fetched)
{
    TFilePlan beside = plans_[index];
    try {
        fetched.DecodedFile = MakeDecodedFile(*beside.Target);
    } catch (const std::system_error &) {
        return;
    }
    beside.Target = QFile::decodeName(QByteArray::fromStdString(fetched.DecodedFile->Path().string()));
    bool cut = false; // by the walk's end, its passing by or a stop: the file may be incomplete
    const TDecodeHooks hooks{[this, index, &cut](int percent, bool &cancel) {
                                 cut = cut || !Note(index, {true, 0, 0, percent}) || Cancelled();
                                 cancel = cut;
                             },
                             {}};
    const TDecodeOutcome outcome =
        DecodeFile(beside, fetched.Download, context_.Places.Pin, false, hooks, kDecoderWorkers);
    if (cut || outcome.Kind != TDecodeOutcome::Decoded)
        fetched.DecodedFile.reset();
}

// None while the lane goes on serving.
std::optional<TFetchAhead::TServed> TFetchAhead::Fetch(TSFTPTool &session, std::size_t index)
{
    const TFilePlan &plan = plans_[index];
    TFetched fetched;
    try {
        fetched.Replacement = MakeAheadFile(aheadName_);
    } catch (const std::system_error &) {
        Deliver(index, TState::Fetching, std::nullopt);
        return NoRoom();
    }
    fetched.Download = QFile::decodeName(QByteArray::fromStdString(fetched.Replacement->Path().string()));
    session.CurrentDir = plan.RemoteFolder;
    session.Client.DownloadBlockSize = kLaneBlock; // a reconnect sets the client's own again
    session.OnProgress = [this, index](std::uint64_t total, std::uint64_t current, bool &cancel) {
        cancel = !Note(index, {false, total, current, 0}) || Cancelled();
    };
    const int result = fetched.Result = session.DownloadFile(fetched.Replacement->Path(), *plan.Item);
    Deliver(index, TState::Fetching, result == srOk ? std::optional(std::move(fetched)) : std::nullopt);
    if (result == srNoSpace)
        return NoRoom();
    // A lane whose session lost the server ends; the walk fetches what it would have.
    if (result != srOk && result != srStopped && !session.Client.Active())
        return TServed::LaneFailed;
    return std::nullopt;
}

TFetchAhead::TServed TFetchAhead::NoRoom()
{
    {
        const std::lock_guard lock(mutex_);
        noRoom_ = true;
    }
    return TServed::NoRoom;
}

// Hands the version to its slot, or back to the walk when none came, unless
// the walk has passed it by since: then `fetched` removes its files as it
// goes, outside the lock.
void TFetchAhead::Deliver(std::size_t index, TState from, std::optional<TFetched> fetched)
{
    {
        const std::lock_guard lock(mutex_);
        TSlot &slot = slots_[index];
        if (from == TState::Fetching) {
            slot.Transfer = nullptr;
            if (index < position_) { // passed by while its transfer ran
                --passedFiles_;
                passedBytes_ -= ListedSize(plans_[index]);
            }
        }
        if (slot.State == from && fetched) {
            slot.Fetched = std::move(*fetched);
            slot.State = TState::Fetched;
        } else if (slot.State == from) {
            slot.State = TState::Walks;
        }
    }
    changed_.notify_all();
}

} // namespace talvo
