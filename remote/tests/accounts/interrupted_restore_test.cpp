// Restores that do not run smoothly: a stop requested during a walk or in the
// middle of a file, and a connection cut in the middle of a file. None may leave
// a partial file or spoil a copy the user already had.

#include "served_set_test_support.h"

#include "local_tree.h"
#include "qstring_printer.h"
#include "scenario_check.h"
#include "tcp_relay.h"
#include "test_servers.h"

#include "restore/restore_job.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace talvo::testing_support {
namespace {

const char *const kStatementsFolder = "/votrecompte/Documents/c/users/jean/mes documents/relevés bancaires";
const char *const kStatement = "DATET40E650ED55555555-relevé janvier.pdf.bkp"; // 604,372 bytes on the server

class InterruptedRestore : public TServedSetTest {
protected:
    void SetUp() override { Serve("sample"); }

    // The big statement alone, selected in its folder.
    TScenario Statement() const
    {
        TScenario scenario = Scenario("versions_right_pin");
        scenario.remoteDir = QString::fromUtf8(kStatementsFolder);
        scenario.select = {{false, QString::fromUtf8(kStatement)}};
        TExpectedFile file = ExpectedFile("walk_mes_documents", "Mes Documents/Relevés Bancaires/relevé janvier.pdf");
        file.path = QStringLiteral("relevé janvier.pdf");
        scenario.expected.files = {file};
        return scenario;
    }

    // Whether the restore's completion step learnt of the stop.
    static TRunHooks NotingTheEnd(bool &stopped)
    {
        TRunHooks hooks;
        hooks.Inspect = [&stopped](const TScriptedWindow &window) {
            const auto done = window.JobsDone();
            const auto restore = std::find_if(done.rbegin(), done.rend(),
                                              [](const TJobDoneRecord &job) { return job.LastJob == jobRestore; });
            stopped = restore != done.rend() && restore->Stopped;
        };
        return hooks;
    }
};

TEST_F(InterruptedRestore, StopDuringWalkLeavesOnlyWholeFiles)
{
    const TScenario walk = Scenario("walk_mes_documents");
    std::map<QString, TExpectedFile> whole;
    for (const auto &file : walk.expected.files)
        whole[file.path] = file;
    bool stopped = false;
    TRunHooks hooks = NotingTheEnd(stopped);
    hooks.StopAtFirstProgress = true;
    const TScenarioOutcome outcome = Run(walk, hooks);

    ASSERT_EQ(outcome.runError, QString());
    EXPECT_TRUE(stopped);
    int restored = 0;
    for (const auto &[path, entry] : ReadTree(places_.Destination())) {
        if (entry.kind == TEntryKind::Folder)
            continue;
        ASSERT_TRUE(whole.count(path)) << "left behind: " << path.toStdString();
        TScenario one;
        one.expected.files = {whole[path]};
        EXPECT_EQ(CheckScenario(one, places_, {}).filter(QStringLiteral("file ")), QStringList());
        ++restored;
    }
    EXPECT_LT(restored, int(whole.size())) << "the stop did not end the walk";
}

TEST_F(InterruptedRestore, StopInTheMiddleOfAFileKeepsTheUsersCopy)
{
    const std::string mine = "ma copie du relevé";
    TScenario scenario = Statement();
    scenario.expected.files = {ExpectedContent(QStringLiteral("relevé janvier.pdf"), mine)};
    bool stopped = false;
    TRunHooks hooks = NotingTheEnd(stopped);
    hooks.Prepare = [&](TScriptedWindow &window, const TScenarioPlaces &places) {
        WriteWholeFile(places.Destination() / "relevé janvier.pdf", mine);
        window.QueueOverwrite(TOverwriteAnswer::Oui);
    };
    hooks.StopAtFirstProgress = true;
    hooks.ListAfterRestore = true;
    const TScenarioOutcome outcome = Run(scenario, hooks);

    // The cancelled download ends the job as stopped: no failure, no error box,
    // and the connection goes on serving the window.
    const std::string log = outcome.log.join(u'\n').toStdString();
    ASSERT_EQ(outcome.runError, QString());
    EXPECT_TRUE(stopped) << log;
    EXPECT_EQ(outcome.jobResult, 0) << log;
    EXPECT_FALSE(outcome.errorBoxShown) << log;
    EXPECT_TRUE(outcome.listedAfterwards) << log;
    EXPECT_TRUE(outcome.log.contains(QStringLiteral("Arrêt demandé par l'utilisateur !"))) << log;
    EXPECT_TRUE(outcome.log.filter(QStringLiteral("non gérée")).isEmpty()) << log;
    const QStringList differences = CheckScenario(scenario, places_, outcome);
    EXPECT_TRUE(differences.filter(QStringLiteral("relevé")).isEmpty()) << differences.join(u'\n').toStdString();
    EXPECT_TRUE(differences.filter(QStringLiteral("unexpected")).isEmpty()) << differences.join(u'\n').toStdString();
}

TEST_F(InterruptedRestore, ConnectionCutInTheMiddleOfAFileResumes)
{
    // A single file, and a walk whose files and dir.case copies come one after another.
    for (const TScenario &scenario : {Statement(), Scenario("walk_mes_documents")}) {
        SCOPED_TRACE(scenario.name.toStdString() + " " + scenario.select.front().name.toStdString());
        const TScenarioPlaces places;
        const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, 300 * 1024);
        TRunHooks hooks;
        hooks.EditSession = [&](TSessionSettings &settings) { settings.port = relay.Port(); };
        const TScenarioOutcome outcome = WorkerRunner(RestoreSelection, hooks)(*servers_, scenario, places);

        EXPECT_EQ(relay.Faulted().wait_for(std::chrono::seconds(0)), std::future_status::ready)
            << "the connection was never cut";
        EXPECT_EQ(CheckScenario(scenario, places, outcome), QStringList()) << outcome.log.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace talvo::testing_support
