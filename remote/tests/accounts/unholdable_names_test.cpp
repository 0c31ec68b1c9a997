// Names no SFTP server on Linux can hold ("/" or NUL inside, over 255 bytes),
// handed over in the selection as a scripted listing would: each is refused as
// that file's own failure, nothing is written outside the destination, and the
// job goes on with the sound file selected after it.

#include "served_set_test_support.h"

#include "qstring_printer.h"
#include "scenario_check.h"

namespace talvo::testing_support {
namespace {

struct TNameCase {
    const char *label;
    std::string name;
    QStringList refused; // what must not exist anywhere afterwards
};

void PrintTo(const TNameCase &row, std::ostream *os)
{
    *os << row.label;
}

const std::string kDated = "DATET40E65AE983BEC475-";

class UnholdableNames : public TServedSetTest, public ::testing::WithParamInterface<TNameCase> {
protected:
    void SetUp() override { Serve("hostile-sample"); }
};

TEST_P(UnholdableNames, NameIsRefusedAndTheJobGoesOn)
{
    TScenario scenario = Scenario("hostile_versions");
    scenario.select = {{false, QStringLiteral("DATET40E65AE983BEC475-sain.txt.fic")}};
    scenario.expected.refusedNamesAnywhere = GetParam().refused;
    TRunHooks hooks;
    hooks.EditSelection = [&](std::vector<TElSftpFileInfo> &selection) {
        TElSftpFileInfo hostile = selection.front();
        hostile.Name = GetParam().name;
        selection.insert(selection.begin(), hostile);
    };
    const TScenarioOutcome outcome = Run(scenario, hooks);
    EXPECT_EQ(CheckScenario(scenario, places_, outcome), QStringList()) << outcome.log.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnholdableNames,
    ::testing::Values(
        TNameCase{"slash_climbing", kDated + "../../evasion5.txt.fic", {QStringLiteral("evasion5.txt")}},
        TNameCase{"slash_inside", kDated + "sous/evasion6.txt.fic",
                  {QStringLiteral("sous"), QStringLiteral("evasion6.txt")}},
        TNameCase{"nul_inside", kDated + std::string("evasion7\0.txt.fic", 17),
                  {QStringLiteral("evasion7"), QStringLiteral("evasion7.txt")}},
        // Too long to be a name anywhere: nothing could be written under it, the
        // point is that the job goes on.
        TNameCase{"over_255_bytes", kDated + std::string(300, 'e') + ".txt.fic", {}},
        TNameCase{"remote_over_255_bytes_clean_name_fits", kDated + std::string(230, 'e') + ".txt.fic", {}}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
} // namespace talvo::testing_support
