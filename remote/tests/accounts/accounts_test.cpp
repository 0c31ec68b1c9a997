// The restore scenarios: every account set under testdata/accounts, and below
// TALVO_ACCOUNTS_DIR when it names a folder, served by the sshd test peer; each
// scenario's restore job runs through the worker and its result is checked.
// Prints every differing scenario and the line "accounts: P passed, F failed,
// S skipped"; fails when any scenario fails.

#include "accounts_run.h"
#include "worker_runner.h"

#include "restore/restore_job.h"
#include "test_servers.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace talvo::testing_support {
namespace {

const std::filesystem::path kAccounts = std::filesystem::path(TALVO_TESTDATA_DIR) / "accounts";

// The peers, or none with the reason: they need root, and their script fails
// when sshd (or another peer) is missing.
const TTestServers *Peers(QString &reason)
{
    reason = QStringLiteral("needs root to start the test peers");
    try {
        return TestServers();
    } catch (const std::exception &error) {
        reason = QString::fromUtf8(error.what());
        return nullptr;
    }
}

TEST(AccountScenarios, EveryScenarioRestoresAsExpected)
{
    const auto sets = LoadAccountSets(AccountRoots(kAccounts));
    QString reason;
    const TTestServers *servers = Peers(reason);
    std::ostringstream report;
    const TAccountsTally tally = RunAccountSets(sets, servers, reason, WorkerRunner(RestoreSelection), report);
    std::cout << report.str();
    EXPECT_EQ(tally.failed, 0) << report.str();
    if (tally.passed == 0 && tally.failed == 0)
        GTEST_SKIP() << SummaryLine(tally).toStdString();
}

} // namespace
} // namespace talvo::testing_support
