/*
 * Carries out the calls jobs make on the worker's side: texts, second sessions, log lines,
 * questions and progress. Each question goes through Ask, which hands the window an answer slot
 * and waits in the job control until an answer, a stop or Terminate arrives; an interruption
 * becomes the answer that ends the job. Every progress handler feeds Report, which updates the
 * progress state and posts to the window only when the throttle allows.
 */
#include "jobs/job_context.h"

#include "datamodule/remote_paths.h"

#include <chrono>

namespace talvo {

TTickClock SteadyTickClock()
{
    return [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Truncating the millisecond count to 32 bits gives the wrapping tick count the clock type
        // promises.
        return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
}

std::thread StartStdThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

TJobContext::TJobContext(TJobSetup setup)
    : Tool(setup.Tool), Window(setup.Window), Places(std::move(setup.Places)), Datas(setup.Datas),
      Password(std::move(setup.Password)), control_(setup.Control), dateFilter_(setup.DateFilter),
      lang_(std::move(setup.Lang)), session_(std::move(setup.Session)), clock_(std::move(setup.Clock)),
      locale_(setup.Locale), startThread_(std::move(setup.StartThread))
{
}

QString TJobContext::Text(const char *key) const
{
    // Without a lookup function, every key yields an empty text.
    return lang_ ? lang_(QString::fromLatin1(key)) : QString();
}

std::unique_ptr<TSFTPTool> TJobContext::NewSession()
{
    auto session = NewSession(control_.TerminateSignal());
    // The handler captures this context, so the returned session must not outlive it.
    session->OnProgress = TransferProgressEvent();
    return session;
}

std::unique_ptr<TSFTPTool> TJobContext::NewSession(const TStopSignal &owner) const
{
    return std::make_unique<TSFTPTool>(&owner, lang_, session_);
}

void TJobContext::AddLog(const QString &text, QStringList &log)
{
    QString line = text;
    // Only the first occurrence of the 12 characters of "votrecompte/" is removed:
    // "votrecompte/docs/a.fic" becomes "docs/a.fic" before the display names are applied.
    const qsizetype root = line.indexOf(QStringLiteral("votrecompte/"));
    if (root >= 0)
        line.remove(root, qsizetype(sizeof("votrecompte/") - 1));
    line = RemoteToDisplayPath(line, false, *Texts());
    log.append(line);
    Window.ShowLogLine(line);
}

template <typename T, typename Post> std::optional<T> TJobContext::Ask(Post post)
{
    if (control_.StopRequested() || control_.Terminated())
        return std::nullopt;
    auto slot = control_.NewSlot<T>();
    post(slot);
    return control_.Await(*slot);
}

TOverwriteAnswer TJobContext::ConfirmOverwrite(const QString &target)
{
    const TOverwriteAnswer answer = Ask<TOverwriteAnswer>([&](auto slot) {
                                        Window.ConfirmOverwrite(target, std::move(slot));
                                    }).value_or(TOverwriteAnswer::Annuler);
    switch (answer) {
    case TOverwriteAnswer::Oui:
        Answers.Yes = true;
        break;
    case TOverwriteAnswer::OuiPourTous:
        Answers.YesToAll = true;
        break;
    case TOverwriteAnswer::Non:
        Answers.No = true;
        break;
    case TOverwriteAnswer::NonPourTous:
        Answers.NoToAll = true;
        break;
    case TOverwriteAnswer::Annuler:
        RequestStop();
        break;
    }
    return answer;
}

int TJobContext::ShowPinError()
{
    // An interrupted wait counts as pinCancel.
    return Ask<int>([&](auto slot) { Window.ShowPinError(std::move(slot)); }).value_or(pinCancel);
}

QString TJobContext::AskNewPin(const QString &prompt)
{
    // The typed PIN is also kept in NewPinText for the job to read afterwards.
    NewPinText =
        Ask<QString>([&](auto slot) { Window.AskNewPin(prompt, std::move(slot)); }).value_or(QString());
    return NewPinText;
}

void TJobContext::Report(double percent)
{
    NoteProgress(progress_, percent, clock_());
    // The state always records the new percent and tick; the window sees only the reports the
    // throttle lets through.
    if (!throttle_.ShouldPost(progress_.TickNow, progress_.PercentRounded))
        return;
    Window.ShowProgress(ProgressViewOf(progress_, TransferSize, *Texts(), locale_));
}

void TJobContext::TransferProgress(std::uint64_t total, std::uint64_t current, bool &cancel)
{
    Report(TransferPercent(total, current));
    cancel = StopRequested() || Terminated();
    // A finished transfer's 100 is reset, so the next file's reports start again from 0.
    if (progress_.PercentRounded == 100)
        progress_.PercentRounded = 0;
}

void TJobContext::DecodeProgress(double percent)
{
    Report(percent);
}

void TJobContext::ZipProgress(double percent, bool &cancel)
{
    Report(percent);
    cancel = Terminated();
}

TSftpProgressEvent TJobContext::TransferProgressEvent()
{
    return [this](std::uint64_t total, std::uint64_t current, bool &cancel) {
        TransferProgress(total, current, cancel);
    };
}

THugeFileProgressEvent TJobContext::DecodeProgressEvent()
{
    // The int percent widens to double, and the cancel flag stays as the caller set it.
    return [this](int percent, bool &) { DecodeProgress(percent); };
}

decltype(zip::TZipArchiver::OnFileProgress) TJobContext::ZipProgressEvent()
{
    return [this](const std::string &, double percent, zip::TZipProcessOperation, zip::TZipProgressPhase,
                  bool &cancel) { ZipProgress(percent, cancel); };
}

void TJobContext::MarkTick()
{
    RestartSpeed(progress_);
}

} // namespace talvo
