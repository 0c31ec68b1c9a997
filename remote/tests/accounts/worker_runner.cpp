/*
 * Drives one restore scenario through a real worker thread and a scripted window, with answers
 * queued ahead so unexpected questions cannot hang it. TWorkerRun starts the worker, posts
 * get-current-dir, change-dir, list and restore jobs one at a time, and waits for each completion.
 * It then stops the worker and turns the window's recorded calls into a scenario outcome.
 * WorkerRunner wraps a restore job and hooks into a runner that builds a fresh TWorkerRun for each
 * call.
 */
#include "worker_runner.h"

#include "scenario_settings.h"

#include "worker/browser_worker.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "dates/time_zone.h"

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace talvo::testing_support {

namespace {

using namespace std::chrono_literals;

// A bound against a hang, never a measure of speed.
constexpr auto kStepLimit = 120s;
// Questions the scenario does not expect get an answer too, so a fault never hangs
// the run: the overwrite question stops the job, the wrong-PIN dialog gets the
// scenario's answer ("Annuler" when it gives none).
constexpr int kAnswers = 64;

// Each pass queues a wrong-PIN answer with its new PIN; Prepare runs before this, so answers it
// queues are used first.
void QueueAnswers(TScriptedWindow &window, const TPinDialog &pin)
{
    for (int i = 0; i < kAnswers; ++i) {
        window.QueuePinError(pin.modalResult);
        window.QueueNewPin(pin.newPin);
    }
    for (int i = 0; i < kAnswers; ++i)
        window.QueueOverwrite(TOverwriteAnswer::Annuler);
}

// Holds references only; it lives inside a single runner call, so the referenced servers,
// scenario, places, job and hooks outlive it.
class TWorkerRun {
public:
    TWorkerRun(const TTestServers &servers, const TScenario &scenario, const TScenarioPlaces &places,
               const TJobFunction &restore, const TRunHooks &hooks)
        : servers_(servers), scenario_(scenario), places_(places), restore_(restore), hooks_(hooks)
    {
    }

    TScenarioOutcome Run()
    {
        UpdateStrings(Language::Francais);
        SetTimeZoneBias(0);
        if (hooks_.Prepare)
            hooks_.Prepare(window_, places_);
        QueueAnswers(window_, scenario_.pinDialog);
        // Only list completions replace the stored listing; other jobs leave the last listing as
        // it was.
        window_.OnJobDone = [this](const TJobDone &done) {
            if (done.LastJob == jobList)
                listing_ = done.Entries;
        };
        // exchange clears the flag, so at most one stop request follows each arming, even if
        // reports keep arriving.
        window_.OnProgress = [this](const TProgressView &) {
            if (stopArmed_.exchange(false))
                worker_->RequestStop();
        };
        // Start posts get-current-dir before the thread runs, and GoAndRestore's first wait is for
        // that completion.
        Start();
        TScenarioOutcome outcome;
        outcome.runError = GoAndRestore();
        // A listing afterwards is only asked for when the restore was reached;
        // outcome.listedAfterwards records whether it completed.
        if (outcome.runError.isEmpty() && hooks_.ListAfterRestore) {
            Post({jobList, {}, {}, {}});
            outcome.listedAfterwards = NextCompletion();
        }
        Finish(outcome);
        return outcome;
    }

private:
    void Start()
    {
        TJobTable jobs;
        // Wraps the job so its result is kept; a set jobResult_ is the only sign that the restore
        // actually ran.
        jobs.Restore = [this](TJobContext &context, const QString &arg) {
            jobResult_ = restore_(context, arg);
            return *jobResult_;
        };
        // Published before the worker is made, so the restore sees the scenario's date filter.
        dateFilter_.Publish({scenario_.filter.kind, scenario_.filter.from, scenario_.filter.to});
        const IXMLConfigType config = WorkingSettings(servers_, scenario_.pin, places_);
        TSessionContext session = SessionFrom(*config, places_);
        // Applied after the session is built from the settings and before the worker takes it.
        if (hooks_.EditSession)
            hooks_.EditSession(*session.settings);
        worker_ = std::make_unique<TBrowserSFTP>(TWorkerSetup{
            window_, dateFilter_, JobPlacesOf(*config, places_),
            [](const QString &key) { return MainTable().Message(key, Language::Francais); }, std::move(session),
            config->Get_motdepasseserveur(), std::move(jobs)});
        Post({jobGetCurrentDir, {}, {}, {}});
        worker_->start();
    }

    // Empty, or why the job could not be reached.
    QString GoAndRestore()
    {
        // Each step waits for one more completion than the last, so they must be posted and
        // awaited strictly in turn.
        if (!NextCompletion())
            return QStringLiteral("the worker did not connect");
        if (Post({jobChangeAbsDir, scenario_.remoteDir, {}, {}}); !NextCompletion())
            return QStringLiteral("cannot change to %1").arg(scenario_.remoteDir);
        if (Post({jobList, {}, {}, {}}); !NextCompletion())
            return QStringLiteral("cannot list %1").arg(scenario_.remoteDir);
        std::vector<TElSftpFileInfo> selection;
        // Selection keeps the scenario's order; names are matched exactly against the listing
        // captured by OnJobDone.
        for (const auto &wanted : scenario_.select) {
            const auto entry = Listed(wanted.name);
            if (!entry)
                return QStringLiteral("%1 is not in the listing of %2").arg(wanted.name, scenario_.remoteDir);
            selection.push_back(*entry);
        }
        if (hooks_.EditSelection)
            hooks_.EditSelection(selection);
        // Armed only now, so no progress report from the earlier steps can stop the worker.
        stopArmed_ = hooks_.StopAtFirstProgress;
        Post({jobRestore, QString::fromStdString(places_.Destination().string()), selection, {}});
        NextCompletion(); // none when the job fails without a reported error
        // Whether the job ran, not whether it completed, decides the error.
        if (!jobResult_)
            return QStringLiteral("the restore job did not run");
        return {};
    }

    std::optional<TElSftpFileInfo> Listed(const QString &name) const
    {
        for (const auto &entry : listing_)
            if (QString::fromStdString(entry.Name) == name)
                return entry;
        return std::nullopt;
    }

    void Post(TJobRequest request) { worker_->StartJob(std::move(request)); }

    // Waits for the next completion step; false when the worker ends first.
    bool NextCompletion()
    {
        ++completions_;
        const auto end = std::chrono::steady_clock::now() + kStepLimit;
        // Polls in 50 ms slices up to the 120 s limit, checking between slices whether the thread
        // has ended.
        while (std::chrono::steady_clock::now() < end) {
            if (window_.WaitForCalls(QStringLiteral("BrowserJobDone"), completions_, 50ms))
                return true;
            // One last 0 ms check catches a completion recorded just before the thread ended.
            if (worker_->isFinished())
                return window_.WaitForCalls(QStringLiteral("BrowserJobDone"), completions_, 0ms);
        }
        return false;
    }

    void Finish(TScenarioOutcome &outcome)
    {
        worker_->Terminate();
        // The wait is bounded, so a worker that will not stop cannot hang the test.
        worker_->wait(QDeadlineTimer(std::chrono::duration_cast<std::chrono::milliseconds>(kStepLimit)));
        // -1 marks a restore that never ran.
        outcome.jobResult = jobResult_.value_or(-1);
        // Only the end-of-job error text counts as the error box; any other box goes into the log,
        // so a failing check shows it.
        for (const QString &box : window_.CallsOf(QStringLiteral("ShowMessageBox"))) {
            if (box == Messages()->strsErreurExecution)
                outcome.errorBoxShown = true;
            else
                outcome.log << QStringLiteral("message box: ") + box;
        }
        outcome.pinDialogsShown = int(window_.CallsOf(QStringLiteral("ShowPinError")).size());
        // The window's log lines come first, then the worker's own.
        outcome.log << window_.CallsOf(QStringLiteral("ShowLogLine")) << worker_->LogLines();
        if (hooks_.Inspect)
            hooks_.Inspect(window_);
    }

    const TTestServers &servers_;
    const TScenario &scenario_;
    const TScenarioPlaces &places_;
    const TJobFunction &restore_;
    const TRunHooks &hooks_;
    TScriptedWindow window_;
    TDateFilterBoard dateFilter_;
    std::unique_ptr<TBrowserSFTP> worker_;
    std::vector<TElSftpFileInfo> listing_;
    std::optional<int> jobResult_;
    int completions_ = 0;
    std::atomic<bool> stopArmed_{false}; // the restore's first progress report stops it
};

} // namespace

TScenarioRunner WorkerRunner(TJobFunction restore, TRunHooks hooks)
{
    // restore and hooks are moved into the runner, and each call of it makes a new window, date
    // filter and worker.
    return [restore = std::move(restore), hooks = std::move(hooks)](
               const TTestServers &servers, const TScenario &scenario, const TScenarioPlaces &places) {
        return TWorkerRun(servers, scenario, places, restore, hooks).Run();
    };
}

} // namespace talvo::testing_support
