#include "jobs/progress_meter.h"

#include "datamodule/size_format.h"

#include <algorithm>
#include <cmath>

namespace talvo {
namespace {

constexpr double kNewFileBelow = 0.0001;
constexpr std::uint32_t kPostEveryMs = 100;

// Rounds half to even, as the gauge always has.
std::int64_t Rounded(double value)
{
    return std::llrint(value);
}

// Rounded before it is split, so that 59.6 s reads "1mn0s" rather than "0mn60s".
QString RemainingText(double remainingSeconds)
{
    const std::int64_t total = Rounded(remainingSeconds);
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total % 3600 / 60;
    const std::int64_t seconds = total % 60;
    if (hours <= 0)
        return QStringLiteral("%1mn%2s").arg(minutes).arg(seconds);
    return QStringLiteral("%1h%2mn%3s").arg(hours).arg(minutes).arg(seconds);
}

} // namespace

void NoteProgress(TProgressState &state, double percent, std::uint32_t tick)
{
    if (std::fabs(percent) < kNewFileBelow || percent < state.Percent)
        state.Recent.clear();
    state.Percent = percent;
    state.PercentRounded = Rounded(percent);
    state.TickNow = tick;
    state.Recent.push_back({tick, percent});
    // Unsigned differences: the ages survive the tick count's wrap.
    while (state.Recent.size() > 1 && std::uint32_t(tick - state.Recent[1].Tick) >= kSpeedWindowMs)
        state.Recent.pop_front();
}

void RestartSpeed(TProgressState &state)
{
    state.Recent.clear();
}

double TransferPercent(std::uint64_t total, std::uint64_t current)
{
    return total == 0 ? 0.0 : 100.0 * double(current) / double(total);
}

TProgressView ProgressViewOf(const TProgressState &state, std::int64_t transferSize,
                             const MessageTexts &texts, const QLocale &locale)
{
    TProgressView view{state.PercentRounded, std::nullopt};
    if (state.Recent.empty())
        return view;
    const TProgressSample &from = state.Recent.front();
    const std::uint32_t elapsedMs = state.TickNow - from.Tick; // wraps like the tick count
    const double size = double(transferSize);
    // A file's first report, or a small file sent whole within a millisecond,
    // has no speed yet; its sizes show all the same.
    const double speed =
        elapsedMs == 0 ? 0 : (state.Percent - from.Percent) / 100 * size / (elapsedMs / 1000.0);
    const std::int64_t done = Rounded(size * state.Percent / 100);
    const QString sizes = QStringLiteral("%1/%2 (%3/s) - %4: ")
                              .arg(FormatSize(done, texts, locale), FormatSize(transferSize, texts, locale),
                                   FormatSize(Rounded(speed), texts, locale), texts.strsRestantes);
    if (speed == 0)
        view.Text = sizes + QStringLiteral("N/A");
    else
        // A file that grows while it is sent passes 100 %: nothing is left then.
        view.Text = sizes + RemainingText(std::max(0.0, (100 - state.Percent) * size / (speed * 100)));
    return view;
}

bool TProgressThrottle::ShouldPost(std::uint32_t tick, std::int64_t percentRounded)
{
    if (posted_ && percentRounded == lastRounded_ && std::uint32_t(tick - lastTick_) < kPostEveryMs)
        return false;
    posted_ = true;
    lastTick_ = tick;
    lastRounded_ = percentRounded;
    return true;
}

} // namespace talvo
