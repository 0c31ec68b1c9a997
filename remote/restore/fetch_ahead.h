#pragma once
// The read-ahead of a folder walk. Over a real network every file costs round
// trips during which nothing moves (open, reads, close); so the job's lanes
// (read_ahead_lanes.h), each a thread with a session of its own, fetch the
// walk's next versions while the walk asks its questions and decodes, and the
// link stays busy between files.
//
// It never does worse than one by one: a version arrives whole from a lane, or
// the walk fetches it with the job's session as one by one would, resuming
// what a lane left of it. Only versions to decode, inside the date filter when
// the walk starts, are fetched ahead, each into a file of its own in the temp
// folder (ahead_files.h); one whose target exists only once the answers say
// that existing targets are written ("Oui pour tous"), so that a refused
// version never crosses the link.
//
// A lane takes the first version not yet started beyond the walk's (the walk's
// own waits for its question), as long as at most kAheadFiles versions and
// kAheadBytes listed bytes are taken and the temp folder's disk keeps room
// for them and the walk's own version, and for what the walk's decode writes
// when the destination shares that disk; versions passed by count until their
// transfer has ended. A version nobody has started when the walk reaches it is
// the walk's (so lanes still connecting or gone cost nothing); one being
// fetched is waited for, its progress shown as the walk's own, as long as
// the lanes keep up with the walk's own pace (walk_pace.h). Once they fall
// behind, the walk takes the version over from the lane's partial file, and
// that lane is given up. Until the walk has measured its pace with lanes at
// work, one version at a time that the lanes would take is kept for it.
// What the walk passes by is dropped, a transfer on it cancelled; all that is
// left when the walk ends or stops, too.
//
// Trouble (read_ahead_lanes.h) ends the read-ahead for the job: a lane that
// fails, a lane whose link has not moved for the stall time-out when the walk
// waits for it, or a disk without room. Before the walk goes on alone it
// waits until the lanes have closed their sessions; what they fetched, whole
// or in part, still serves it. Room on the temp folder's disk goes back only
// when the walk's own write or decode finds none, and only as much as it needs:
// the files the walk cannot use first, then those it needs last.

#include "restore/file_fetch.h"
#include "restore/file_plan.h"
#include "restore/walk_pace.h"

#include "jobs/job_context.h"

#include <QSet>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace talvo {

class TDecodeGrowth;
class TLaneLink;
class TStopSignal;
class TReadAheadLanes;

class TFetchAhead {
public:
    static constexpr std::size_t kLanes = 8;
    // Over a link of 20 ms each lane spends several round trips on a file:
    // fewer files ahead than twice the lanes leave lanes idle.
    static constexpr std::size_t kAheadFiles = 16;
    static constexpr std::uint64_t kAheadBytes = std::uint64_t(64) << 20;
    // Bytes asked by one read of a lane: with several lanes in flight, less
    // depth each holds the memory down.
    static constexpr std::size_t kLaneBlock = 512 * 1024;

    // Has the job's lanes serve the walk (none when a single version could be
    // fetched ahead, or once the read-ahead has ended for the job). The
    // plans' items must outlive the object.
    TFetchAhead(TJobContext &context, std::vector<TFilePlan> plans);
    ~TFetchAhead();
    TFetchAhead(const TFetchAhead &) = delete;
    TFetchAhead &operator=(const TFetchAhead &) = delete;

    // The walk is at version `index` (indices only grow): the versions before
    // it that it did not take are dropped.
    void MoveTo(std::size_t index);
    // The bytes of version `index` for the walk, in the job's download file: a
    // lane's whole file, else fetched with the job's session, from where a
    // lane's partial file ends. The lane's progress is the job's while the walk
    // waits for it.
    TFetched Fetch(std::size_t index);
    // "Oui pour tous": versions whose target exists may be fetched ahead.
    void WriteExisting();
    // The walk's decode of version `index` into `where` found no room: when
    // the read-ahead's files share its disk, the read-ahead ends and as much
    // of what it holds goes as the decode is expected to write, one file at
    // least. False when that gave no room back, and the walk would meet the same.
    bool GiveRoomForDecode(std::size_t index, const QString &where);
    // The walk decoded version `index` into its target.
    void NoteDecoded(std::size_t index);
    // The walk's own download of version `index` found no room: as above,
    // but only as much goes as the rest of the version needs, the files the
    // walk cannot use first, then those furthest ahead; the download goes on
    // from what it holds (a plain copy starts over beside its target) for as
    // long as room comes back.
    TFetched FetchWithRoom(std::size_t index, TFetched failed);

    // How a lane's serving of the walk ended.
    enum class TServed {
        WalkEnded, // the lane may serve the next walk
        LaneEnded, // its transfer was cancelled, and its session with it
        Failed,    // trouble: the read-ahead ends
    };
    // For the lanes: a lane fetches the walk's versions with `session`, whose
    // link is `link`, until the walk's serving ends.
    TServed Serve(TSFTPTool &session, TLaneLink &link);
    void EndServing();

private:
    enum class TState {
        Waiting, // a lane may take it
        Working, // a lane fetches it
        Done,    // its lane is done with it: what it fetched is held, if anything
        Walks,   // the walk's: taken, passed by, given up, or not for lanes
    };
    struct TSlot {
        TState State = TState::Waiting;
        bool AsksFirst = false; // its target exists: fetched ahead only under "Oui pour tous"
        std::uint64_t Total = 0, Current = 0, Reports = 0; // the lane's transfer
        // Whole (Result srOk) or a partial file, which the walk resumes unless
        // its lane's write found no room (srNoSpace); a file delivered after
        // the walk gave its version up is held too.
        std::optional<TFetched> Held;
        TLaneLink *Lane = nullptr; // while a lane's transfer runs, passed by or not
    };

    static bool AsksBeforeWriting(const TFilePlan &plan, QSet<QString> &earlierTargets);
    std::optional<TFetched> Take(std::size_t index);
    void WaitWhileWorking(std::unique_lock<std::mutex> &lock, TSlot &slot);
    void TakeOver(std::unique_lock<std::mutex> &lock, TSlot &slot);
    TFetched Whole(TFetched held);
    TFetched FetchItself(std::size_t index, std::optional<TFetched> partial);
    bool GiveRoomBack(const QString &where, std::uint64_t needed);
    TFetched FetchAgain(std::size_t index, TFetched failed);
    bool UnderTempFile(TFetched &fetched);
    void EndReadAhead();
    bool Troubled();
    std::size_t DropHeld(const QString &where, std::uint64_t needed);
    std::optional<TFetched> NextToDrop();

    std::optional<std::size_t> NextForLane();
    bool WithinBounds(std::size_t index) const;
    bool RoomFor(std::size_t index) const;
    std::uint64_t DecodeRoom() const;
    std::optional<TServed> FetchForLane(TSFTPTool &session, TLaneLink &link, std::size_t index);
    void Download(TSFTPTool &session, std::size_t index, TFetched &into);
    void Deliver(std::size_t index, TFetched &fetched, bool failed);
    bool Note(std::size_t index, std::uint64_t total, std::uint64_t current);
    bool Cancelled() const;
    void InterruptTransfers(); // with the lock held

    TJobContext &context_;
    const std::vector<TFilePlan> plans_;
    const QString aheadName_; // the files fetched ahead are made beside it: the TempFile of the start
    std::chrono::steady_clock::duration stallTimeout_{};
    std::function<void(const TStopSignal &)> handedBack_;
    std::function<std::optional<std::uintmax_t>(const QString &folder)> freeSpace_;
    bool decodesBeside_ = false; // the destination shares the temp folder's disk
    TDecodeGrowth *growth_ = nullptr; // the job's, with a read-ahead

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TSlot> slots_;
    std::size_t position_ = 0;
    bool stopping_ = false;       // the walk is served no more
    bool writeExisting_ = false;  // "Oui pour tous"
    bool troubled_ = false;       // the walk ends the read-ahead before it goes on
    std::size_t passedFiles_ = 0; // passed by while their transfer runs
    std::uint64_t passedBytes_ = 0;
    bool measuredWithLanes_ = false; // the walk's pace
    std::optional<std::size_t> keptForWalk_; // for the walk to measure its pace
    std::size_t lanesAtWork_ = 0;    // transfers running

    // None when the walk has no read-ahead (any more).
    std::shared_ptr<TReadAheadLanes> lanes_;
};

} // namespace talvo
