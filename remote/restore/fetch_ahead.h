#pragma once
// The read-ahead of a folder walk. Over a real network every file costs round
// trips during which nothing moves (open, reads, close); so the job's lanes
// (read_ahead_lanes.h), each a thread with a session of its own, fetch the
// walk's next versions while the walk asks its questions and decodes, and the
// link stays busy between files.
//
// It only ever saves time: a version either arrives whole from a lane or is
// the walk's to fetch and decode itself, exactly as one by one. Only versions
// to decode, inside the date filter when the walk starts, are fetched ahead,
// each into a file of its own in the temp folder (ahead_files.h). Two decoders
// of the walk's own decode the sealed ones fetched beyond the walk's version,
// the nearest first, each into a file created exclusively beside its target,
// so that several decode at once while the lanes go on downloading; the walk
// renames it over the target when it gets there and the version may be
// written. A failed decode is left to the walk, and so is the walk's own
// version when no decoder has started on it: the walk decodes on more threads.
//
// A lane takes the first version not yet started beyond the walk's (the walk's
// own waits for its question), as long as at most kAheadFiles versions and
// kAheadBytes listed bytes are taken; versions passed by count until their
// transfer has ended. A version nobody has started when the walk reaches it is
// the walk's (so lanes still connecting or gone cost nothing); one being
// fetched or decoded is waited for, its progress shown as the walk's own. What
// the walk passes by is dropped, a transfer on it cancelled; all that is left
// when the walk ends or stops, too.
//
// Trouble (read_ahead_lanes.h) ends the read-ahead for the job: a lane that
// fails, a lane whose link has not moved for the stall time-out when the walk
// waits for it, or a disk without room, in the temp folder or beside the
// targets. Before the walk goes on alone it waits until the lanes have closed
// their sessions; whole files fetched ahead still serve it, unless the trouble
// was room: then all the read-ahead holds goes first, but for the version the
// walk is at, which one by one would hold as well.

#include "restore/file_fetch.h"
#include "restore/file_plan.h"

#include "jobs/job_context.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talvo {

class TLaneLink;
class TReadAheadLanes;

class TFetchAhead {
public:
    static constexpr std::size_t kLanes = 8;
    // Over a link of 20 ms each lane spends several round trips on a file:
    // fewer files ahead than twice the lanes leave lanes idle.
    static constexpr std::size_t kAheadFiles = 16;
    static constexpr std::uint64_t kAheadBytes = std::uint64_t(64) << 20;
    // Each decode opens the file's buffers on threads of its own: two ahead
    // beside the walk's, on fewer threads than the walk's, keep the memory
    // bounded; the files decoding side by side keep the processors busy.
    static constexpr std::size_t kDecoders = 2;
    static constexpr unsigned kDecoderWorkers = 2;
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
    // The bytes of version `index`, once a lane has them (and, when a decoder
    // has started on them, decoded); none when it is the walk's to fetch. The
    // lane's or decoder's progress is the job's while this waits.
    std::optional<TFetched> Take(std::size_t index);
    // "Non pour tous": versions whose target exists are not fetched any more.
    void SkipExisting();
    // The walk's own write found no room: the read-ahead ends and what it
    // holds, whole or in the making, goes. False when it held nothing, and the
    // walk would meet the same.
    bool GiveRoomBack();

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
    // What ended the read-ahead, the weightier last: after room, what it holds goes.
    enum class TTrouble { None, Lane, Room };
    enum class TState {
        Waiting, // a lane may take it
        Working, // a lane fetches it, or a decoder decodes it beside its target
        Fetched, // a lane's file holds it whole, decoded ahead or not
        Walks,   // the walk's: taken, passed by, not for lanes, or not delivered
    };
    struct TProgressNote {
        bool Decoding = false;
        std::uint64_t Total = 0, Current = 0; // of the transfer
        int Percent = 0;                      // of the decode
    };
    struct TSlot {
        TState State = TState::Waiting;
        TProgressNote Progress;
        std::uint64_t Reports = 0;
        TFetched Fetched;
        bool DecodeTried = false;
        TLaneLink *Lane = nullptr; // while a lane's transfer runs, passed by or not
    };
    // Ends the walk's serving and joins the decoders when it goes, before the slots go.
    class TDecoders {
    public:
        explicit TDecoders(TFetchAhead &owner) : owner_(owner) {}
        ~TDecoders();
        TDecoders(const TDecoders &) = delete;
        TDecoders &operator=(const TDecoders &) = delete;
        // As many as start; the walk decodes what they leave.
        void Start(TJobContext &context);
        void Join();

    private:
        TFetchAhead &owner_;
        std::vector<std::thread> threads_;
    };
    std::optional<std::size_t> NextForLane() const;
    bool WithinBounds(std::size_t index) const;
    std::optional<TServed> Fetch(TSFTPTool &session, TLaneLink &link, std::size_t index);
    TFetched Download(TSFTPTool &session, std::size_t index);
    void Deliver(std::size_t index, std::optional<TFetched> fetched, TTrouble trouble = TTrouble::None);
    void WaitWhileWorking(std::unique_lock<std::mutex> &lock, TSlot &slot);
    void NoRoom();
    bool Troubled();
    void EndReadAhead();
    void Decoder();
    std::optional<std::size_t> NextToDecode() const;
    std::unique_ptr<TRestoreReplacement> MakeDecodedFile(const QString &target) const;
    void DecodeAhead(std::size_t index, TFetched &fetched);
    bool Note(std::size_t index, const TProgressNote &note);
    void Show(const TProgressNote &note);
    void UnderTempFile(TFetched &fetched);
    bool Cancelled() const;
    void InterruptTransfers(); // with the lock held

    TJobContext &context_;
    const std::vector<TFilePlan> plans_;
    const QString aheadName_; // the files fetched ahead are made beside it: the TempFile of the start
    std::chrono::steady_clock::duration stallTimeout_{};
    std::function<void(std::size_t)> decodingAhead_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TSlot> slots_;
    std::size_t position_ = 0;
    bool stopping_ = false;             // the walk is served no more
    TTrouble trouble_ = TTrouble::None; // the walk ends the read-ahead before it goes on
    std::size_t passedFiles_ = 0;       // passed by while their transfer runs
    std::uint64_t passedBytes_ = 0;

    bool skipExisting_ = false; // the walk's own
    // None when the walk has no read-ahead; the decoders end before it goes.
    std::shared_ptr<TReadAheadLanes> lanes_;
    TDecoders decoders_;
};

} // namespace talvo
