// The run's tally and its summary line, without serving anything.

#include "accounts_run.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace talvo::testing_support {
namespace {

// The shared testdata folder of account sets; loading it serves nothing.
const std::filesystem::path kAccounts = std::filesystem::path(TALVO_TESTDATA_DIR) / "accounts";

TEST(AccountsRun, UnservableSetsAreSkippedAndTheLineSaysWhy)
{
    // The real sets are loaded only to count their scenarios, because with no servers each of them
    // must end up skipped.
    auto sets = LoadAccountSets({kAccounts});
    int scenarios = 0;
    for (const auto &set : sets)
        scenarios += int(set.scenarios.size());
    // The broken set has no scenarios but a load error. It must count as exactly one failure even
    // though the run has no servers.
    TAccountSet broken;
    broken.name = QStringLiteral("broken");
    broken.loadError = QStringLiteral("missing \"scenarios\"");
    sets.push_back(broken);

    std::ostringstream report;
    // Set only if the runner is called, which must never happen when servers is null.
    bool ran = false;
    const TAccountsTally tally = RunAccountSets(
        sets, nullptr, QStringLiteral("needs root"),
        [&](const TTestServers &, const TScenario &, const TScenarioPlaces &) {
            ran = true;
            return TScenarioOutcome{};
        },
        report);

    EXPECT_FALSE(ran);
    EXPECT_EQ(tally.passed, 0);
    EXPECT_EQ(tally.failed, 1);
    EXPECT_EQ(tally.skipped, scenarios);
    // The difference line follows the title, indented by four spaces.
    EXPECT_NE(report.str().find("FAILED broken\n    unusable manifest: missing \"scenarios\""), std::string::npos)
        << report.str();
    // The summary is the last line and carries the skip reason in parentheses because skipped is
    // not zero.
    EXPECT_NE(report.str().find(QStringLiteral("accounts: 0 passed, 1 failed, %1 skipped (the sets cannot be "
                                               "served: needs root)\n")
                                    .arg(scenarios)
                                    .toStdString()),
              std::string::npos)
        << report.str();
}

TEST(AccountsRun, SummaryLineWithoutSkips)
{
    // Aggregate order is passed, failed, skipped, skipReason. With zero skips no reason clause is
    // added.
    EXPECT_EQ(SummaryLine({7, 2, 0, {}}), QStringLiteral("accounts: 7 passed, 2 failed, 0 skipped"));
}

} // namespace
} // namespace talvo::testing_support
