/*
 * Runs every account set's scenarios and tallies the results. RunAccountSets stores the skip
 * reason only when there are no servers, then hands each set to RunSet. RunSet counts an unusable
 * manifest as one failure, skips all scenarios when there are no servers, and fails every scenario
 * of a set that cannot be served; otherwise it runs each scenario through RunScenario. RunScenario
 * calls the runner and passes its outcome to CheckScenario, and an empty difference list counts as
 * a pass. The report stream gets one "passed" or "FAILED" entry per result and ends with
 * SummaryLine.
 */
#include "accounts_run.h"

#include "account_server.h"
#include "scenario_check.h"

namespace talvo::testing_support {

namespace {

// Writes "FAILED title", then each difference indented by four spaces. When the log is not empty
// it follows under "job log:", one line per entry, each indented by six spaces.
void ReportFailure(std::ostream &report, const QString &title, const QStringList &differences,
                   const QStringList &log = {})
{
    report << "FAILED " << title.toStdString() << "\n";
    for (const QString &line : differences)
        report << "    " << line.toStdString() << "\n";
    if (!log.isEmpty())
        report << "    job log:\n      " << log.join(QStringLiteral("\n      ")).toStdString() << "\n";
}

void RunScenario(const TAccountSet &set, const TScenario &scenario, const TTestServers &servers,
                 const TScenarioRunner &runner, TAccountsTally &tally, std::ostream &report)
{
    // The title reads "set name: scenario name", for example "sample: walk_mes_documents".
    const QString title = set.name + QStringLiteral(": ") + scenario.name;
    // A new set of places is made for each scenario. The same object goes to the runner and to the
    // check, so the check reads the folders the runner wrote into.
    const TScenarioPlaces places;
    TScenarioOutcome outcome;
    // Only std::exception is caught. Its text becomes the run error, so CheckScenario reports the
    // single line "not run: the runner threw: …".
    try {
        outcome = runner(servers, scenario, places);
    } catch (const std::exception &error) {
        outcome.runError = QStringLiteral("the runner threw: %1").arg(QString::fromUtf8(error.what()));
    }
    const QStringList differences = CheckScenario(scenario, places, outcome);
    if (differences.isEmpty()) {
        ++tally.passed;
        report << "passed " << title.toStdString() << "\n";
        return;
    }
    ++tally.failed;
    ReportFailure(report, title, differences, outcome.log);
}

void RunSet(const TAccountSet &set, const TTestServers *servers, const TScenarioRunner &runner,
            TAccountsTally &tally, std::ostream &report)
{
    // Checked before the servers, so a broken manifest is reported even when every other set is
    // skipped. It counts as one failure however many scenarios the set lists.
    if (!set.loadError.isEmpty()) {
        ++tally.failed;
        ReportFailure(report, set.name, {QStringLiteral("unusable manifest: ") + set.loadError});
        return;
    }
    // No per-set line is printed here; the reason appears only in the summary.
    if (!servers) {
        tally.skipped += int(set.scenarios.size());
        return;
    }
    // One failed serve counts every scenario of the set as failed but prints a single FAILED
    // entry. For example, a set with 3 scenarios adds 3 to failed.
    if (const QString error = ServeAccountSet(*servers, set); !error.isEmpty()) {
        tally.failed += int(set.scenarios.size());
        ReportFailure(report, set.name, {QStringLiteral("cannot be served: ") + error});
        return;
    }
    for (const auto &scenario : set.scenarios)
        RunScenario(set, scenario, *servers, runner, tally, report);
}

} // namespace

TAccountsTally RunAccountSets(const std::vector<TAccountSet> &sets, const TTestServers *servers,
                              const QString &skipReason, const TScenarioRunner &runner, std::ostream &report)
{
    TAccountsTally tally;
    // The reason is kept only in the no-servers case. SummaryLine prints it only when skipped is
    // above zero.
    if (!servers)
        tally.skipReason = skipReason;
    for (const auto &set : sets)
        RunSet(set, servers, runner, tally, report);
    report << SummaryLine(tally).toStdString() << "\n";
    return tally;
}

QString SummaryLine(const TAccountsTally &tally)
{
    QString line = QStringLiteral("accounts: %1 passed, %2 failed, %3 skipped")
                       .arg(tally.passed)
                       .arg(tally.failed)
                       .arg(tally.skipped);
    // With no skips the line ends after the counts, e.g. {7, 2, 0} gives "accounts: 7 passed, 2
    // failed, 0 skipped".
    if (tally.skipped > 0)
        line += QStringLiteral(" (the sets cannot be served: %1)").arg(tally.skipReason);
    return line;
}

} // namespace talvo::testing_support
