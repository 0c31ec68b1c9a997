// The overwrite question: two selected versions whose targets exist in the
// destination and a third that does not, answered in every way the dialog allows.

#include "served_set_test_support.h"

#include "local_tree.h"
#include "qstring_printer.h"
#include "scenario_check.h"
#include "test_servers.h"

namespace talvo::testing_support {
namespace {

// Contents written into the destination before the run. Where an answer keeps the local copy,
// these contents must still be there afterwards.
const std::string kOldLetter = "la lettre d'avant";
const std::string kOldBudget = "le budget d'avant";

// One row per way of answering. The answers are queued in order, and questions is how many
// ConfirmOverwrite calls the window must record.
struct TOverwriteCase {
    const char *name;
    std::vector<TOverwriteAnswer> answers;
    int questions;
    bool letterReplaced;
    bool budgetReplaced;
    bool reportRestored; // the third version, which has no local copy
    // Whether the last finished job reports itself stopped.
    bool stopped;
};

// Prints only the row name in test failure messages.
void PrintTo(const TOverwriteCase &row, std::ostream *os)
{
    *os << row.name;
}

class OverwriteAnswers : public TServedSetTest, public ::testing::WithParamInterface<TOverwriteCase> {
protected:
    void SetUp() override { Serve("sample"); }

    // lettre.txt and budget 2025.xls exist; rapport.doc does not.
    TScenario WithExistingTargets(const TOverwriteCase &row) const
    {
        // Starts from the letter and budget of versions_right_pin and adds the rapport version,
        // which has no local copy and so needs no question.
        TScenario scenario = Scenario("versions_right_pin");
        scenario.select.push_back({false, QStringLiteral("DATET40E6560D9DC59815-rapport.doc.bkp")});
        auto &files = scenario.expected.files;
        // A replaced target is expected to match the manifest; a kept one must still hold its old
        // content.
        files = {row.letterReplaced ? ExpectedFile("versions_right_pin", "lettre.txt")
                                    : ExpectedContent(QStringLiteral("lettre.txt"), kOldLetter),
                 row.budgetReplaced ? ExpectedFile("versions_right_pin", "budget 2025.xls")
                                    : ExpectedContent(QStringLiteral("budget 2025.xls"), kOldBudget)};
        if (row.reportRestored)
            files.push_back(ExpectedFile("versions_misc", "rapport.doc"));
        return scenario;
    }
};

TEST_P(OverwriteAnswers, AnswersDecideEachExistingTarget)
{
    const TOverwriteCase &row = GetParam();
    const TScenario scenario = WithExistingTargets(row);
    QStringList questions;
    bool stopped = false;
    TRunHooks hooks;
    // Runs before the job: both targets are created and every answer of the row is queued.
    hooks.Prepare = [&](TScriptedWindow &window, const TScenarioPlaces &places) {
        WriteWholeFile(places.Destination() / "lettre.txt", kOldLetter);
        WriteWholeFile(places.Destination() / "budget 2025.xls", kOldBudget);
        for (const auto answer : row.answers)
            window.QueueOverwrite(answer);
    };
    // Reads the questions the window was asked, and whether the last finished job was stopped.
    hooks.Inspect = [&](const TScriptedWindow &window) {
        questions = window.CallsOf(QStringLiteral("ConfirmOverwrite"));
        stopped = !window.JobsDone().empty() && window.JobsDone().back().Stopped;
    };
    const TScenarioOutcome outcome = Run(scenario, hooks);

    EXPECT_EQ(CheckScenario(scenario, places_, outcome), QStringList()) << outcome.log.join(u'\n').toStdString();
    // A "pour tous" answer or Annuler ends the asking after one question. The per-file answers
    // need one question for each of the two existing targets.
    ASSERT_EQ(questions.size(), row.questions) << questions.join(u'\n').toStdString();
    // lettre.txt is the first target asked about in every row.
    EXPECT_TRUE(questions.front().endsWith(QStringLiteral("/destination/lettre.txt"))) << questions.front().toStdString();
    EXPECT_EQ(stopped, row.stopped);
}

// In the Annuler row nothing is replaced, the rapport is not restored, and the job ends stopped.
// The test name is the row name.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteAnswers,
    ::testing::Values(
        TOverwriteCase{"Oui_each", {TOverwriteAnswer::Oui, TOverwriteAnswer::Oui}, 2, true, true, true, false},
        TOverwriteCase{"Non_each", {TOverwriteAnswer::Non, TOverwriteAnswer::Non}, 2, false, false, true, false},
        TOverwriteCase{"Non_then_Oui", {TOverwriteAnswer::Non, TOverwriteAnswer::Oui}, 2, false, true, true, false},
        TOverwriteCase{"Oui_pour_tous", {TOverwriteAnswer::OuiPourTous}, 1, true, true, true, false},
        TOverwriteCase{"Non_pour_tous", {TOverwriteAnswer::NonPourTous}, 1, false, false, true, false},
        TOverwriteCase{"Annuler", {TOverwriteAnswer::Annuler}, 1, false, false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace talvo::testing_support
