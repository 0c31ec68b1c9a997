#pragma once
// The progress bookkeeping of transfers, decodes and extractions, as pure
// functions: every raw report goes through NoteProgress, and the display of
// the latest state is ProgressViewOf. The speed uses the last two reports only.

#include "jobs/browser_window.h"

#include "catalogue/global_messages.h"

#include <QLocale>

#include <cstdint>

namespace talvo {

struct TProgressState {
    double PrevPercent = 0;
    double Percent = 0;
    std::int64_t PercentRounded = 0;
    std::uint32_t TickNow = 0; // milliseconds of the latest and the previous report
    std::uint32_t TickPrev = 0;
};

// One report of `percent` at `tick`. A percent below 0.0001 starts a new file:
// the previous percent is forgotten.
void NoteProgress(TProgressState &state, double percent, std::uint32_t tick);

// A transfer's percent: 100 x Current / Total, 0 when Total is 0.
double TransferPercent(std::uint64_t total, std::uint64_t current);

// The gauge, and the text "done/size (speed/s) - remaining" when the last two
// reports show progress over a non-zero time.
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
