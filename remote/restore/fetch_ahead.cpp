#include "restore/fetch_ahead.h"

#include "restore/ahead_files.h"
#include "restore/file_decode.h"
#include "restore/lane_link.h"
#include "restore/read_ahead_lanes.h"
#include "restore/replacement.h"
#include "restore/restore_stages.h"
#include "session/sftp_result.h"

#include "datamodule/native_path.h"
#include "files/file_layer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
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

bool IsNoSpace(const std::error_code &error)
{
    return error.value() == ENOSPC || error.value() == EDQUOT;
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
        threads_.reserve(kDecoders); // a thread that started is always joined
        for (std::size_t decoder = 0; sealed && decoder < kDecoders; ++decoder)
            threads_.push_back(context.StartThread([this] { owner_.Decoder(); }));
    } catch (const std::exception &) {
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
    stallTimeout_ = context_.ReadAheadLanes->Setup().StallTimeout;
    decodingAhead_ = context_.ReadAheadLanes->Setup().DecodingAhead;
    if (!context_.ReadAheadLanes->Serve(*this, lanes))
        return;
    lanes_ = context_.ReadAheadLanes;
    decoders_.Start(context_);
}

TFetchAhead::~TFetchAhead()
{
    if (!lanes_)
        return;
    lanes_->Leave(*this);
    // Trouble after the walk's last version: the job goes on once the lanes are gone.
    if (Troubled() || lanes_->Ended())
        lanes_->EndAll();
}

bool TFetchAhead::Troubled()
{
    const std::lock_guard lock(mutex_);
    return trouble_ != TTrouble::None;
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
        if (slot.Lane)
            slot.Lane->Interrupt().Request();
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
            if (slot.Lane) { // cancelled at its next progress, counted until then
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

// A decoder found the destination full: the read-ahead ends, and the walk
// drops what it holds before it goes on.
void TFetchAhead::NoRoom()
{
    {
        const std::lock_guard lock(mutex_);
        trouble_ = TTrouble::Room;
    }
    lanes_->End();
}

bool TFetchAhead::GiveRoomBack()
{
    bool held = false; // whole, or in the making
    {
        const std::lock_guard lock(mutex_);
        trouble_ = TTrouble::Room;
        held = std::any_of(slots_.begin(), slots_.end(), [](const TSlot &slot) {
            return slot.State == TState::Fetched || slot.State == TState::Working;
        });
    }
    EndReadAhead();
    return held;
}

// On the walk's thread: ends the read-ahead, and returns once the lanes have
// closed their sessions and the decoders are gone; after trouble of room, what
// the read-ahead held is gone too.
void TFetchAhead::EndReadAhead()
{
    if (lanes_)
        lanes_->EndAll();
    decoders_.Join();
    lanes_.reset();
    std::vector<TFetched> dropped;
    {
        const std::lock_guard lock(mutex_);
        for (TSlot &slot : slots_) {
            if (trouble_ == TTrouble::Room && slot.State == TState::Fetched) {
                dropped.push_back(std::move(slot.Fetched));
                slot.State = TState::Walks;
            }
        }
    }
    // `dropped` removes its files as it goes, outside the lock.
}

std::optional<TFetched> TFetchAhead::Take(std::size_t index)
{
    std::unique_lock lock(mutex_);
    TSlot &slot = slots_[index];
    if (slot.State == TState::Waiting)
        slot.State = TState::Walks;
    if (slot.State == TState::Working) {
        context_.TransferSize = std::int64_t(ListedSize(plans_[index]));
        context_.MarkTick();
        WaitWhileWorking(lock, slot);
    }
    std::optional<TFetched> fetched;
    if (slot.State == TState::Fetched)
        fetched = std::move(slot.Fetched);
    slot.State = TState::Walks;
    const bool troubled = trouble_ != TTrouble::None;
    lock.unlock();
    // After trouble the walk goes on alone, and only once the lanes have
    // closed their sessions. The version it takes stays: one by one would
    // hold it too.
    if (lanes_ && (troubled || lanes_->Ended()))
        EndReadAhead();
    if (!fetched)
        return std::nullopt;
    context_.TransferSize = GetFileSize64(QFile::encodeName(fetched->Download).toStdString());
    context_.MarkTick();
    if (!fetched->DecodedFile)
        UnderTempFile(*fetched);
    return fetched;
}

// Shows the progress of the lane or decoder working on the walk's version
// until it is done. A lane whose link has not moved for the stall time-out is
// given up: the read-ahead ends and the version is the walk's. Wakes at each
// report, and at least every kStopCheck to pass a stop on.
void TFetchAhead::WaitWhileWorking(std::unique_lock<std::mutex> &lock, TSlot &slot)
{
    std::uint64_t shown = 0; // reports
    while (slot.State == TState::Working) {
        if (slot.Reports != shown) {
            shown = slot.Reports;
            const TProgressNote note = slot.Progress;
            lock.unlock();
            Show(note);
            lock.lock();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        auto wake = now + kStopCheck;
        if (slot.Lane) {
            const auto stalled = slot.Lane->LastMove() + stallTimeout_;
            if (now >= stalled) {
                slot.Lane->Interrupt().Request();
                slot.State = TState::Walks;
                trouble_ = TTrouble::Lane;
                lock.unlock();
                lanes_->End();
                lock.lock();
                return;
            }
            wake = std::min(wake, stalled);
        }
        changed_.wait_until(lock, wake);
        if (Cancelled())
            InterruptTransfers();
    }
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
        wanted = !stopping_ && slot.State == TState::Working;
    }
    if (walkWaits)
        changed_.notify_all();
    return wanted;
}

TFetchAhead::TServed TFetchAhead::Serve(TSFTPTool &session, TLaneLink &link)
{
    for (;;) {
        std::optional<std::size_t> index;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (index = NextForLane()).has_value(); });
            if (stopping_)
                return TServed::WalkEnded;
            slots_[*index].State = TState::Working;
            slots_[*index].Lane = &link;
            link.Restart(); // the stall counts from the transfer's start at the earliest
        }
        if (const std::optional<TServed> ended = Fetch(session, link, *index))
            return *ended;
    }
}

// The first version not yet started beyond the walk's, within the bounds.
std::optional<std::size_t> TFetchAhead::NextForLane() const
{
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
        if (ahead == index || state == TState::Working || state == TState::Fetched) {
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
            slot.State = TState::Working;
            slot.DecodeTried = true;
            fetched = std::move(slot.Fetched);
        }
        try {
            DecodeAhead(*index, fetched);
        } catch (const std::exception &) {
            fetched.DecodedFile.reset(); // the walk decodes it
        }
        Deliver(*index, std::move(fetched));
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
        if (std::none_of(plans_.begin(), plans_.end(),
                         [&](const TFilePlan &plan) { return plan.Target == made; }))
            return file;
    }
}

// A sealed version into a file beside the target, put in place once the walk
// gets there. Only a success is kept: the walk decodes again what failed, so
// that what it says and asks is as one by one. A full disk there is trouble:
// the files decoded ahead would take the room the walk's own need.
void TFetchAhead::DecodeAhead(std::size_t index, TFetched &fetched)
{
    if (decodingAhead_)
        decodingAhead_(index);
    TFilePlan beside = plans_[index];
    try {
        fetched.DecodedFile = MakeDecodedFile(*beside.Target);
    } catch (const std::system_error &error) {
        if (IsNoSpace(error.code()))
            NoRoom();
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
    if (outcome.NoSpace)
        NoRoom();
}

// A lane fetches one version; none while the lane goes on serving the walk.
// A transfer cut by an interrupt or a cancel leaves a session that cannot be
// trusted: the lane ends. Its session lost, no room for the file, or anything
// thrown is trouble; a version the server refuses, the walk meets as well.
std::optional<TFetchAhead::TServed> TFetchAhead::Fetch(TSFTPTool &session, TLaneLink &link, std::size_t index)
{
    std::optional<TFetched> fetched;
    int result = srError;
    try {
        fetched = Download(session, index);
        result = fetched->Result;
    } catch (const std::system_error &error) {
        result = IsNoSpace(error.code()) ? srNoSpace : srError;
    } catch (const std::exception &) {
        result = srError;
    }
    const bool whole = result == srOk;
    const bool cut = link.Interrupt().IsRequested() || result == srStopped;
    const bool failed = !whole && !cut && (result == srNoSpace || !fetched || !session.Client.Active());
    const TTrouble trouble = !failed ? TTrouble::None : result == srNoSpace ? TTrouble::Room : TTrouble::Lane;
    Deliver(index, whole ? std::move(fetched) : std::nullopt, trouble);
    if (failed)
        return TServed::Failed;
    if (cut)
        return TServed::LaneEnded;
    return std::nullopt;
}

// Version `index` into a file of its own beside the download target; raises
// std::system_error when that file cannot be made.
TFetched TFetchAhead::Download(TSFTPTool &session, std::size_t index)
{
    const TFilePlan &plan = plans_[index];
    TFetched fetched;
    fetched.Replacement = MakeAheadFile(aheadName_);
    fetched.Download = QFile::decodeName(QByteArray::fromStdString(fetched.Replacement->Path().string()));
    session.CurrentDir = plan.RemoteFolder;
    session.Client.DownloadBlockSize = kLaneBlock;
    session.OnProgress = [this, index](std::uint64_t total, std::uint64_t current, bool &cancel) {
        cancel = !Note(index, {false, total, current, 0}) || Cancelled();
    };
    fetched.Result = session.DownloadFile(fetched.Replacement->Path(), *plan.Item);
    session.OnProgress = nullptr; // it names this walk
    return fetched;
}

// Hands the version to its slot, or back to the walk when none came, unless
// the walk has passed it by since: then `fetched` removes its files as it
// goes, outside the lock. Trouble is told in the same step, so that the walk
// that takes the version back ends the read-ahead first.
void TFetchAhead::Deliver(std::size_t index, std::optional<TFetched> fetched, TTrouble trouble)
{
    {
        const std::lock_guard lock(mutex_);
        trouble_ = std::max(trouble_, trouble);
        TSlot &slot = slots_[index];
        if (slot.Lane) {
            slot.Lane = nullptr;
            if (index < position_) { // passed by while its transfer ran
                --passedFiles_;
                passedBytes_ -= ListedSize(plans_[index]);
            }
        }
        if (slot.State == TState::Working) {
            slot.State = fetched ? TState::Fetched : TState::Walks;
            if (fetched)
                slot.Fetched = std::move(*fetched);
        }
    }
    changed_.notify_all();
}

} // namespace talvo
