#include "restore/fetch_ahead.h"

#include "restore/ahead_files.h"
#include "restore/file_restore.h"
#include "restore/lane_link.h"
#include "restore/read_ahead_lanes.h"
#include "restore/restore_stages.h"
#include "session/sftp_result.h"

#include "datamodule/native_path.h"
#include "files/file_layer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace talvo {
namespace {

using Clock = std::chrono::steady_clock;

// Where the lanes keep up, the walk takes nothing over: a benchmark counts these.
Q_LOGGING_CATEGORY(lcReadAhead, "talvo.restore.readahead", QtInfoMsg)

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

// While it lives, `watch` sees the progress of the session's transfers too;
// the session's own handler still shows it and cancels.
class TProgressTap {
public:
    TProgressTap(TSftpProgressEvent &handler, std::function<void(std::uint64_t)> watch)
        : handler_(handler), kept_(handler)
    {
        handler_ = [this, watch = std::move(watch)](std::uint64_t total, std::uint64_t current, bool &cancel) {
            watch(current);
            if (kept_)
                kept_(total, current, cancel);
        };
    }
    TProgressTap(const TProgressTap &) = delete;
    TProgressTap &operator=(const TProgressTap &) = delete;
    ~TProgressTap() { handler_ = std::move(kept_); }

private:
    TSftpProgressEvent &handler_;
    TSftpProgressEvent kept_;
};

std::uint64_t ListedSize(const TFilePlan &plan)
{
    return plan.Item->Attributes.Size;
}

std::int64_t LocalSize(const QString &path)
{
    return GetFileSize64(QFile::encodeName(path).toStdString());
}

bool IsNoSpace(const std::error_code &error)
{
    return error.value() == ENOSPC || error.value() == EDQUOT;
}

// Whether two paths' folders lie on one disk; when that cannot be told, they may.
bool SameDisk(const QString &one, const QString &other)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(QFileInfo(one).path()).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(other).path()).constData(), &second) != 0)
        return true;
    return first.st_dev == second.st_dev;
}

// What the disk of `where` has free for the program; none when that cannot be told.
std::optional<std::uintmax_t> FreeSpaceIfKnown(const QString &where)
{
    std::error_code error;
    const std::filesystem::space_info space =
        std::filesystem::space(NativePath(QFileInfo(where).path()), error);
    if (error)
        return std::nullopt;
    return space.available;
}

std::uintmax_t FreeSpace(const QString &where)
{
    return FreeSpaceIfKnown(where).value_or(0);
}

// The disk of `path`, or of its nearest folder that exists: a destination
// folder may be made only as its first version is written.
std::optional<dev_t> DiskOf(const QString &path)
{
    std::filesystem::path folder = NativePath(QFileInfo(path).path());
    for (;;) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0)
            return status.st_dev;
        if (!folder.has_relative_path())
            return std::nullopt;
        folder = folder.parent_path();
    }
}

// Whether the walk decodes onto the disk of the read-ahead's files; when that
// cannot be told, it may.
bool DecodesBeside(const QString &aheadName, const std::vector<TFilePlan> &plans)
{
    const auto target = std::find_if(plans.begin(), plans.end(), [](const TFilePlan &plan) { return plan.Target; });
    if (target == plans.end())
        return false;
    const std::optional<dev_t> ahead = DiskOf(aheadName);
    const std::optional<dev_t> destination = DiskOf(*target->Target);
    return !ahead || !destination || *ahead == *destination;
}

} // namespace

TFetchAhead::TFetchAhead(TJobContext &context, std::vector<TFilePlan> plans)
    : context_(context), plans_(std::move(plans)), aheadName_(context.TempFile), freeSpace_(FreeSpaceIfKnown),
      slots_(plans_.size())
{
    const std::size_t lanes = LaneCount(context_, plans_);
    if (lanes == 0)
        return;
    // Versions outside the date filter now are not fetched ahead: the walk
    // passes them by, or fetches one itself if the filter changed meanwhile.
    QSet<QString> earlierTargets;
    for (std::size_t index = 0; index < plans_.size(); ++index) {
        if (!InsideDateFilter(context_, plans_[index].VersionDate))
            slots_[index].State = TState::Walks;
        slots_[index].AsksFirst = AsksBeforeWriting(plans_[index], earlierTargets);
    }
    // "Oui pour tous" of an earlier folder holds from this one's start.
    writeExisting_ = context_.Answers.YesToAll;
    if (!context_.ReadAheadLanes)
        context_.ReadAheadLanes = std::make_shared<TReadAheadLanes>(context_);
    stallTimeout_ = context_.ReadAheadLanes->Setup().StallTimeout;
    handedBack_ = context_.ReadAheadLanes->Setup().HandedBack;
    if (context_.ReadAheadLanes->Setup().FreeSpace)
        freeSpace_ = context_.ReadAheadLanes->Setup().FreeSpace;
    measuredWithLanes_ = context_.ReadAheadLanes->Pace.MeasuredWithLanes();
    growth_ = &context_.ReadAheadLanes->Growth();
    decodesBeside_ = DecodesBeside(aheadName_, plans_);
    if (context_.ReadAheadLanes->Serve(*this, lanes))
        lanes_ = context_.ReadAheadLanes;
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

// Looked at once, at the start, for the versions lanes may fetch: of the
// targets, only the walk writes any, and a version restored to the target of
// an earlier one meets it there.
bool TFetchAhead::AsksBeforeWriting(const TFilePlan &plan, QSet<QString> &earlierTargets)
{
    if (!plan.Target)
        return false;
    const bool earlier = earlierTargets.contains(*plan.Target);
    earlierTargets.insert(*plan.Target);
    if (plan.DirCase || !ForLanes(plan))
        return false;
    return earlier || PathExists(QFile::encodeName(*plan.Target).toStdString());
}

bool TFetchAhead::Troubled()
{
    const std::lock_guard lock(mutex_);
    return troubled_;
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
    std::vector<std::optional<TFetched>> dropped;
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t passed = position_; passed < index; ++passed) {
            TSlot &slot = slots_[passed];
            dropped.push_back(std::exchange(slot.Held, std::nullopt));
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

void TFetchAhead::WriteExisting()
{
    {
        const std::lock_guard lock(mutex_);
        if (writeExisting_)
            return;
        writeExisting_ = true;
    }
    changed_.notify_all();
}

bool TFetchAhead::GiveRoomForDecode(std::size_t index, const QString &where)
{
    const std::optional<std::uint64_t> decoded = growth_ ? growth_->Of(ListedSize(plans_[index])) : std::nullopt;
    return GiveRoomBack(where, decoded.value_or(0));
}

void TFetchAhead::NoteDecoded(std::size_t index)
{
    const TFilePlan &plan = plans_[index];
    if (!growth_ || !plan.Target || plan.Kind == TDecodeKind::Raw)
        return;
    const std::int64_t written = LocalSize(*plan.Target);
    if (written >= 0)
        growth_->Note(ListedSize(plan), std::uint64_t(written));
    changed_.notify_all(); // lanes may know now what the walk's decodes need
}

// Room for `needed` more bytes on the disk of `where`, one file at least.
bool TFetchAhead::GiveRoomBack(const QString &where, std::uint64_t needed)
{
    if (!SameDisk(aheadName_, where))
        return false;
    {
        const std::lock_guard lock(mutex_);
        troubled_ = true;
    }
    const std::uintmax_t before = FreeSpace(where);
    const bool lanesEnd = lanes_ != nullptr;
    EndReadAhead();
    // The lanes' ends may have given room back too, when nothing was held.
    const bool lanesGaveRoom = lanesEnd && FreeSpace(where) > before;
    return DropHeld(where, needed) > 0 || lanesGaveRoom;
}

TFetched TFetchAhead::FetchWithRoom(std::size_t index, TFetched failed)
{
    const std::uint64_t listed = ListedSize(plans_[index]);
    while (failed.Result == srNoSpace) {
        const std::int64_t held = std::max<std::int64_t>(LocalSize(failed.Download), 0);
        const std::uint64_t rest = listed > std::uint64_t(held) ? listed - std::uint64_t(held) : 0;
        if (!GiveRoomBack(failed.Download, rest))
            break;
        failed = FetchAgain(index, std::move(failed));
    }
    return failed;
}

TFetched TFetchAhead::FetchAgain(std::size_t index, TFetched failed)
{
    const TFilePlan &plan = plans_[index];
    if (plan.Kind == TDecodeKind::Raw) {
        Discard(failed);
        return FetchFile(context_, plan, context_.TempFile);
    }
    TFetched again = FetchFile(context_, plan, failed.Download, TTransferMode::Resume);
    again.Replacement = std::move(failed.Replacement); // a lane's file that could not be moved
    return again;
}

// On the walk's thread: ends the read-ahead, and returns once the lanes have
// closed their sessions and delivered what they fetched.
void TFetchAhead::EndReadAhead()
{
    if (!lanes_)
        return;
    lanes_->EndAll();
    lanes_.reset();
}

// Removes files the read-ahead holds, at least one (a write has just found
// no room, whatever the disk says), until the disk of `where` has `needed`
// bytes free, or all of them; how many. The lanes are gone: nothing comes in
// meanwhile.
std::size_t TFetchAhead::DropHeld(const QString &where, std::uint64_t needed)
{
    std::size_t dropped = 0;
    while (NextToDrop()) { // removes its file, outside the lock
        ++dropped;
        if (FreeSpace(where) >= needed)
            break;
    }
    return dropped;
}

// A file the walk cannot resume first (its lane's write found no room: it
// may hold a hole), then the one furthest ahead: the walk needs it last.
std::optional<TFetched> TFetchAhead::NextToDrop()
{
    const std::lock_guard lock(mutex_);
    std::optional<std::size_t> furthest;
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        const std::optional<TFetched> &held = slots_[index].Held;
        if (held && held->Result == srNoSpace)
            return std::exchange(slots_[index].Held, std::nullopt);
        if (held)
            furthest = index;
    }
    if (!furthest)
        return std::nullopt;
    return std::exchange(slots_[*furthest].Held, std::nullopt);
}

TFetched TFetchAhead::Fetch(std::size_t index)
{
    std::optional<TFetched> held = Take(index);
    if (held && held->Result == srOk) {
        if (lanes_)
            lanes_->Pace.NoteTakenWhole();
        return Whole(std::move(*held));
    }
    return FetchItself(index, std::move(held));
}

// What the read-ahead holds of version `index` once no lane works on it any
// more. After trouble the walk goes on alone, and only once the lanes have
// closed their sessions: a lane given up delivers its partial file first.
// What they hold whole stays even when the trouble was room: it serves the
// walk, and goes only when the walk's own write finds no room.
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
    const bool troubled = troubled_;
    lock.unlock();
    if (lanes_ && (troubled || lanes_->Ended()))
        EndReadAhead();
    lock.lock();
    slot.State = TState::Walks;
    return std::exchange(slot.Held, std::nullopt);
}

// Shows the progress of the lane working on the walk's version until it is
// done. The walk takes the version over once the lanes fall behind its own
// pace (walk_pace.h): that lane is given up, the others go on. A lane whose
// link has not moved for the stall time-out ends the read-ahead: its link,
// and maybe theirs, is gone. Wakes at each report, and at least every
// kStopCheck to pass a stop on.
void TFetchAhead::WaitWhileWorking(std::unique_lock<std::mutex> &lock, TSlot &slot)
{
    TWalkPace &pace = lanes_->Pace;
    const Clock::time_point start = Clock::now();
    const std::uint64_t arrivedBefore = lanes_->Arrived();
    // Whatever ends it, what the wait cost beyond the lanes' bytes is spent.
    const struct TWaitEnd {
        TWalkPace &pace;
        const Clock::time_point start;
        const std::uint64_t arrivedBefore;
        const TReadAheadLanes &lanes;
        ~TWaitEnd() { pace.NoteWaitEnded(Clock::now() - start, lanes.Arrived() - arrivedBefore); }
    } waitEnd{pace, start, arrivedBefore, *lanes_};
    std::uint64_t shown = 0; // reports
    while (slot.State == TState::Working) {
        if (slot.Reports != shown) {
            shown = slot.Reports;
            const std::uint64_t total = slot.Total;
            const std::uint64_t current = slot.Current;
            lock.unlock();
            bool cancel = false; // the lane's own handler cancels
            context_.TransferProgress(total, current, cancel);
            lock.lock();
            continue;
        }
        const Clock::time_point now = Clock::now();
        const Clock::time_point stalled = slot.Lane->LastMove() + stallTimeout_;
        const Clock::time_point behind = now + pace.WaitLeft(now - start, lanes_->Arrived() - arrivedBefore);
        if (now >= stalled) {
            troubled_ = true;
            TakeOver(lock, slot);
            lock.unlock();
            lanes_->End();
            lock.lock();
            return;
        }
        if (now >= behind) {
            TakeOver(lock, slot);
            return;
        }
        changed_.wait_until(lock, std::min({now + kStopCheck, stalled, behind}));
        if (Cancelled())
            InterruptTransfers();
    }
}

// The version is the walk's: its lane is interrupted, which ends it, and
// hands over what it fetched, a partial file the walk resumes.
void TFetchAhead::TakeOver(std::unique_lock<std::mutex> &lock, TSlot &slot)
{
    qCDebug(lcReadAhead) << "the walk takes a version over from its lane";
    slot.Lane->Interrupt().Request();
    slot.State = TState::Walks;
    changed_.wait(lock, [&] { return slot.Lane == nullptr; });
}

TFetched TFetchAhead::Whole(TFetched held)
{
    context_.TransferSize = LocalSize(held.Download);
    context_.MarkTick();
    UnderTempFile(held);
    return held;
}

// As one by one fetches, from where a lane's partial file ends. The walk's
// own fetches give it its pace.
TFetched TFetchAhead::FetchItself(std::size_t index, std::optional<TFetched> partial)
{
    // A local write that failed may have left a hole (a late write-back
    // error): only a transfer cut on the link leaves the version's first bytes.
    const bool resumes = partial && partial->Result != srNoSpace && UnderTempFile(*partial);
    partial.reset(); // a file that could not be moved goes
    if (!resumes)
        PrepareTempFile(context_);
    const TTransferMode mode = resumes ? TTransferMode::Resume : TTransferMode::Overwrite;
    if (!lanes_)
        return FetchFile(context_, plans_[index], context_.TempFile, mode);
    TOwnFetchTimer timer(Clock::now());
    TFetched fetched;
    {
        const TProgressTap tap(context_.Tool.OnProgress, [this, &timer](std::uint64_t current) {
            bool lanesAtWork = false;
            {
                const std::lock_guard lock(mutex_);
                lanesAtWork = lanesAtWork_ > 0;
            }
            timer.Report(current, lanes_->Arrived(), lanesAtWork, Clock::now());
        });
        fetched = FetchFile(context_, plans_[index], context_.TempFile, mode);
    }
    if (fetched.Result == srOk) {
        timer.Ended(lanes_->Pace);
        const std::lock_guard lock(mutex_);
        measuredWithLanes_ = lanes_->Pace.MeasuredWithLanes();
    }
    return fetched;
}

// Under the worker's TempFile, as the walk would have fetched it: a failure's
// text names the same file. False when it could not be moved there.
bool TFetchAhead::UnderTempFile(TFetched &fetched)
{
    PrepareTempFile(context_);
    std::error_code error;
    std::filesystem::rename(fetched.Replacement->Path(), NativePath(context_.TempFile), error);
    if (error)
        return false;
    fetched.Download = context_.TempFile;
    fetched.Replacement.reset(); // its name is gone
    return true;
}

// Whether the version is still wanted from the lane reporting.
bool TFetchAhead::Note(std::size_t index, std::uint64_t total, std::uint64_t current)
{
    bool walkWaits = false; // only the walk waits for progress, on its own version
    bool wanted = false;
    {
        const std::lock_guard lock(mutex_);
        TSlot &slot = slots_[index];
        slot.Total = total;
        slot.Current = current;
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
            TSlot &slot = slots_[*index];
            slot.State = TState::Working;
            slot.Total = ListedSize(plans_[*index]);
            slot.Lane = &link;
            ++lanesAtWork_;
            link.Restart(); // the stall counts from the transfer's start at the earliest
        }
        if (const std::optional<TServed> ended = FetchForLane(session, link, *index))
            return *ended;
    }
}

// The first version not yet started beyond the walk's, within the bounds.
// Until the walk has measured its pace with lanes at work, one such version at
// a time is kept for it, so that its own fetch beside the lanes measures the
// link they load as it is now; not the one after a question the walk waits
// on, which the lanes fetch while the user reads.
std::optional<std::size_t> TFetchAhead::NextForLane()
{
    const bool walkBusy = slots_[position_].State == TState::Walks;
    for (std::size_t index = position_ + 1; index < slots_.size(); ++index) {
        TSlot &slot = slots_[index];
        if (slot.State != TState::Waiting || !ForLanes(plans_[index]) || (slot.AsksFirst && !writeExisting_))
            continue;
        if (!WithinBounds(index))
            return std::nullopt;
        const bool keeping = keptForWalk_ && *keptForWalk_ >= position_;
        if (measuredWithLanes_ || keeping || (!walkBusy && index == position_ + 1))
            return index;
        keptForWalk_ = index;
        slot.State = TState::Walks;
    }
    return std::nullopt;
}

bool TFetchAhead::WithinBounds(std::size_t index) const
{
    std::size_t files = passedFiles_;
    std::uint64_t bytes = passedBytes_;
    for (std::size_t ahead = position_ + 1; ahead <= index; ++ahead) {
        const TSlot &slot = slots_[ahead];
        if (ahead == index || slot.State == TState::Working || slot.Held) {
            ++files;
            bytes += ListedSize(plans_[ahead]);
        }
    }
    return files <= kAheadFiles && bytes <= kAheadBytes && RoomFor(index);
}

// Whether the temp folder's disk has room for version `index` besides what
// the lanes' transfers still bring and the walk's own version: lanes that
// filled it would throw away what they fetched and leave the walk no room.
bool TFetchAhead::RoomFor(std::size_t index) const
{
    const std::optional<std::uintmax_t> free = freeSpace_(aheadName_);
    if (!free)
        return true;
    std::uint64_t needed = ListedSize(plans_[index]) + ListedSize(plans_[position_]) + DecodeRoom();
    for (const TSlot &slot : slots_) {
        if (slot.Lane && slot.Total > slot.Current)
            needed += slot.Total - slot.Current;
    }
    return *free >= needed;
}

// What the walk's decode of its version writes on the temp folder's disk:
// nothing when the destination lies elsewhere; as much as the walk's decodes
// have grown their versions at most; before its first decode, as much as the
// read-ahead may hold in all, so that a disk short of that keeps its room for
// the walk until the growth is known.
std::uint64_t TFetchAhead::DecodeRoom() const
{
    if (!decodesBeside_)
        return 0;
    return growth_->Of(ListedSize(plans_[position_])).value_or(kAheadBytes);
}

// A lane fetches one version; none while the lane goes on serving the walk.
// A transfer cut by an interrupt or a cancel leaves a session that cannot be
// trusted: the lane ends. Its session lost, no room for the file, or anything
// thrown is trouble; a version the server refuses, the walk meets as well.
std::optional<TFetchAhead::TServed> TFetchAhead::FetchForLane(TSFTPTool &session, TLaneLink &link,
                                                              std::size_t index)
{
    TFetched fetched;
    bool thrown = false;
    try {
        Download(session, index, fetched);
    } catch (const std::system_error &error) {
        thrown = true;
        fetched.Result = IsNoSpace(error.code()) ? srNoSpace : srError;
    } catch (const std::exception &) {
        thrown = true;
        fetched.Result = srError;
    }
    const int result = fetched.Result;
    const bool whole = result == srOk;
    const bool cut = link.Interrupt().IsRequested() || result == srStopped;
    const bool failed = !whole && !cut && (result == srNoSpace || thrown || !session.Client.Active());
    // A local write that failed may have left a hole: only a transfer cut on
    // the link leaves the version's first bytes.
    Deliver(index, fetched, failed);
    if (!whole && handedBack_)
        handedBack_(link.Interrupt());
    if (failed)
        return TServed::Failed;
    if (cut)
        return TServed::LaneEnded;
    return std::nullopt;
}

// Version `index` into a file of its own beside the download target; raises
// std::system_error when that file cannot be made.
void TFetchAhead::Download(TSFTPTool &session, std::size_t index, TFetched &into)
{
    const TFilePlan &plan = plans_[index];
    into.Replacement = MakeAheadFile(aheadName_);
    into.Download = QFile::decodeName(QByteArray::fromStdString(into.Replacement->Path().string()));
    session.CurrentDir = plan.RemoteFolder;
    session.Client.DownloadBlockSize = kLaneBlock;
    session.OnProgress = [this, index](std::uint64_t total, std::uint64_t current, bool &cancel) {
        cancel = !Note(index, total, current) || Cancelled();
    };
    into.Result = session.DownloadFile(into.Replacement->Path(), *plan.Item);
    session.OnProgress = nullptr; // it names this walk
}

// Hands what the lane fetched to the slot: a whole file, or a partial one,
// which holds the version's first bytes (downloads write in order) and which
// the walk resumes unless the lane's own write failed on it; nothing when the
// walk has passed the version by. A partial file is held even then, so that
// the walk that finds no room counts it among what the read-ahead gives back.
// Trouble is told in the same step, so that the walk that finds the version
// done ends the read-ahead first. What is not kept stays with the lane, whose
// file goes with it.
void TFetchAhead::Deliver(std::size_t index, TFetched &fetched, bool failed)
{
    const std::int64_t size = fetched.Replacement ? LocalSize(fetched.Download) : 0;
    const bool worth =
        fetched.Result == srOk || (size > 0 && std::uint64_t(size) < ListedSize(plans_[index]));
    {
        const std::lock_guard lock(mutex_);
        troubled_ = troubled_ || failed;
        TSlot &slot = slots_[index];
        slot.Lane = nullptr;
        --lanesAtWork_;
        if (index < position_) { // passed by while its transfer ran
            --passedFiles_;
            passedBytes_ -= ListedSize(plans_[index]);
        } else if (worth && fetched.Replacement) {
            slot.Held = std::move(fetched);
        }
        if (slot.State == TState::Working)
            slot.State = TState::Done;
    }
    changed_.notify_all();
}

} // namespace talvo
