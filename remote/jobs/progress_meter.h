#pragma once
// The progress bookkeeping of transfers, decodes and extractions, as pure
// functions: every raw report goes through NoteProgress, and the display of
// the latest state is ProgressViewOf.
//
// The speed is the progress over the last few seconds, not over the last
// step: an upload reports every write acknowledgement, some a millisecond
// after the previous one and some after a pause, so one step says nothing
// about the pace. The window is counted in time rather than from the last
// display shown, because the throttle shows every new whole percent at once:
// for a file that gains a few percent per acknowledgement, every report is
// shown and "since the last display" would again be a single step. The
// window reaches back to the latest report at least kSpeedWindowMs old, so a
// slow download that reports one block every few seconds keeps the speed of
// its last block.

#include "jobs/browser_window.h"

#include "catalogue/global_messages.h"

#include <QLocale>

#include <cstdint>
#include <deque>

namespace talvo {

// How far back the speed looks.
inline constexpr std::uint32_t kSpeedWindowMs = 3000;

struct TProgressSample {
    std::uint32_t Tick = 0;
    double Percent = 0;
};

struct TProgressState {
    double Percent = 0;
    std::int64_t PercentRounded = 0;
    std::uint32_t TickNow = 0; // milliseconds of the latest report
    // The running file's reports, oldest first: those of the last
    // kSpeedWindowMs, led by the latest one at least that old (or by the
    // file's first report). The speed counts from the front to the back.
    std::deque<TProgressSample> Recent;
};

// One report of `percent` at `tick`. A percent below 0.0001, or below the
// previous one, starts a new file (or a decode after its download): the
// reports kept so far are forgotten.
void NoteProgress(TProgressState &state, double percent, std::uint32_t tick);

// The next report starts the speed anew, whatever its percent: a download
// whose reports arrive from the middle of its transfer.
void RestartSpeed(TProgressState &state);

// A transfer's percent: 100 x Current / Total, 0 when Total is 0.
double TransferPercent(std::uint64_t total, std::uint64_t current);

// The gauge, and from a file's first report on the text
// "done/size (speed/s) - remaining": "N/A" for the remaining time while there
// is no speed (nothing moved, or no time passed yet), never less than nothing.
TProgressView ProgressViewOf(const TProgressState &state, std::int64_t transferSize,
                             const MessageTexts &texts, const QLocale &locale);

// Whether a display is worth posting: at most one every 100 ms, but always on
// a change of the whole percent.
class TProgressThrottle {
public:
    bool ShouldPost(std::uint32_t tick, std::int64_t percentRounded);

private:
    bool posted_ = false;
    std::uint32_t lastTick_ = 0;
    std::int64_t lastRounded_ = 0;
};

} // namespace talvo
