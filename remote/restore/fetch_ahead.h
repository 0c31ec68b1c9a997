#pragma once
// The read-ahead of a folder walk. Over a real network every file costs round
// trips during which nothing moves (open, reads, close); so a few lanes, each a
// thread with a session of its own, fetch the walk's next versions while the
// walk asks its questions and decodes, and the link stays busy between files.
//
// Only versions to decode are fetched ahead, each into a file created
// exclusively beside the worker's TempFile; a sealed one is decoded by the
// lane into a file created exclusively beside its target, so that several decode at once;
// the walk renames it over the target when it gets there and the version may
// be written. A failed decode is left to the walk. A lane takes the first version not
// yet started, from the one the walk is at, as long as at most kAheadFiles
// versions and kAheadBytes listed bytes beyond the walk's are taken. A version
// nobody has started when the walk reaches it is the walk's to fetch (so lanes
// still connecting or gone cost nothing); one being fetched is waited for, its
// progress shown as the walk's own. What the walk passes by without taking is
// removed; all that is left when the walk ends or stops, too.

#include "restore/file_fetch.h"
#include "restore/file_plan.h"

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
    static constexpr std::size_t kLanes = 6;
    static constexpr std::size_t kAheadFiles = 8;
    static constexpr std::uint64_t kAheadBytes = std::uint64_t(64) << 20;
    // Each decode opens the file's buffers on threads of its own: two ahead
    // beside the walk's keep the memory bounded.
    static constexpr std::size_t kAheadDecodes = 2;
    // Bytes asked by one read of a lane: with several lanes in flight, less
    // depth each holds the memory down.
    static constexpr std::size_t kLaneBlock = 512 * 1024;

    // Starts the lanes, none when a single version could be fetched ahead;
    // throws std::system_error when a thread cannot start (the lanes already
    // started are stopped first). The plans' items must outlive the object.
    TFetchAhead(TJobContext &context, std::vector<TFilePlan> plans);
    ~TFetchAhead();
    TFetchAhead(const TFetchAhead &) = delete;
    TFetchAhead &operator=(const TFetchAhead &) = delete;

    // The walk is at version `index` (indices only grow): the versions before
    // it that it did not take are dropped.
    void MoveTo(std::size_t index);
    // The bytes of version `index`, once a lane has them (and, when it could,
    // decoded them); none when it is the walk's to fetch. The lane's progress
    // is the job's while this waits.
    std::optional<TFetched> Take(std::size_t index);
    // "Non pour tous": versions whose target exists are not fetched any more.
    void SkipExisting();

private:
    enum class TState { Waiting, Fetching, Fetched, Walks, Gone };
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
    };
    // Stops and joins the lanes when it goes, before the slots go.
    class TLanes {
    public:
        explicit TLanes(TFetchAhead &owner) : owner_(owner) {}
        ~TLanes();
        TLanes(const TLanes &) = delete;
        TLanes &operator=(const TLanes &) = delete;
        void Start(TJobContext &context, std::function<void()> body);

    private:
        TFetchAhead &owner_;
        std::vector<std::thread> threads_;
    };

    void Lane(TSFTPTool &session);
    std::optional<std::size_t> NextForLane();
    bool WithinBounds(std::size_t index) const;
    void Fetch(TSFTPTool &session, std::size_t index);
    bool EnterDecode();
    void DecodeAhead(std::size_t index, TFetched &fetched);
    void Note(std::size_t index, const TProgressNote &note);
    void Show(const TProgressNote &note);
    void UnderTempFile(TFetched &fetched);
    bool Stopping();
    bool Cancelled() const;
    void Stop();

    TJobContext &context_;
    const std::vector<TFilePlan> plans_;
    const QString aheadName_; // the files fetched ahead are made beside it: the TempFile of the start

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TSlot> slots_;
    std::size_t position_ = 0;
    bool skipExisting_ = false;
    std::size_t decodingAhead_ = 0;
    bool stopping_ = false;
    TStopSignal stop_; // interrupts the lanes' network waits

    std::vector<std::unique_ptr<TSFTPTool>> sessions_; // one per lane
    TLanes lanes_;
};

} // namespace talvo
