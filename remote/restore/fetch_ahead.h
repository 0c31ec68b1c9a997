#pragma once
// The read-ahead of a folder walk. Over a real network every file costs round
// trips during which nothing moves (open, reads, close); so the job's lanes
// (read_ahead_lanes.h), each a thread with a session of its own, fetch the
// walk's next versions while the walk asks its questions and decodes, and the
// link stays busy between files.
//
// Only versions to decode, inside the date filter when the walk starts, are
// fetched ahead, each into a file created exclusively beside the worker's
// TempFile. Two decoders of the walk's own open
// the sealed ones fetched beyond the walk's version, the nearest first, each
// into a file created exclusively beside its target, so that several decode at
// once while the lanes go on downloading; the walk renames it over the target
// when it gets there and the version may be written. A failed decode is left
// to the walk, and so is the walk's own version when no decoder has started on
// it: the walk decodes on more threads.
//
// A lane takes the first version not yet started, from the one the walk is at,
// as long as at most kAheadFiles versions and kAheadBytes listed bytes beyond
// the walk's are taken. A version nobody has started when the walk reaches it
// is the walk's to fetch (so lanes still connecting or gone cost nothing); one
// being fetched or decoded is waited for, its progress shown as the walk's own.
// What the walk passes by without taking is removed; all that is left when the
// walk ends or stops, too.

#include "restore/file_fetch.h"
#include "restore/file_plan.h"
#include "restore/read_ahead_lanes.h"

#include "sftp/stop_signal.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talvo {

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
    // fetched ahead); throws std::system_error when a lane cannot start. The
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

    // For the lanes: a lane fetches the walk's versions with `session` until
    // the walk ends; `interrupt` is requested when the walk ends or stops
    // while the lane's transfer still runs.
    void Serve(TSFTPTool &session, TStopSignal &interrupt);
    void EndServing();

private:
    enum class TState { Waiting, Fetching, Fetched, Decoding, Walks, Gone };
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
    };
    // Ends the walk's serving and joins the decoders when it goes, before the slots go.
    class TDecoders {
    public:
        explicit TDecoders(TFetchAhead &owner) : owner_(owner) {}
        ~TDecoders();
        TDecoders(const TDecoders &) = delete;
        TDecoders &operator=(const TDecoders &) = delete;
        void Start(TJobContext &context);

    private:
        TFetchAhead &owner_;
        std::vector<std::thread> threads_;
    };
    std::optional<std::size_t> NextForLane() const;
    bool WithinBounds(std::size_t index) const;
    void Fetch(TSFTPTool &session, TStopSignal &interrupt, std::size_t index);
    void Deliver(std::size_t index, TState from, TFetched fetched);
    void Decoder();
    std::optional<std::size_t> NextToDecode() const;
    void DecodeAhead(std::size_t index, TFetched &fetched);
    void Note(std::size_t index, const TProgressNote &note);
    void Show(const TProgressNote &note);
    void UnderTempFile(TFetched &fetched);
    bool Stopping();
    bool Cancelled() const;
    void InterruptTransfers(); // with the lock held

    TJobContext &context_;
    const std::vector<TFilePlan> plans_;
    const QString aheadName_; // the files fetched ahead are made beside it: the TempFile of the start

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TSlot> slots_;
    std::size_t position_ = 0;
    bool stopping_ = false;
    std::vector<TStopSignal *> transfers_; // of the lanes downloading now

    bool skipExisting_ = false; // the walk's own
    std::shared_ptr<TReadAheadLanes> lanes_; // none when the walk has no read-ahead
    TDecoders decoders_;
};

} // namespace talvo
