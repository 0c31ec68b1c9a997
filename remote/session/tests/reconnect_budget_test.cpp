// The bound on reconnects that bring no new bytes.

#include "session/reconnect_budget.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Calls that report no progress are allowed exactly kWithoutProgress times in a row, and the next
// one is refused.
TEST(ReconnectBudgetTest, AllowsThreeFruitlessReconnectsInARow)
{
    TReconnectBudget budget;
    for (int i = 0; i < TReconnectBudget::kWithoutProgress; ++i)
        EXPECT_TRUE(budget.Allows(false)) << i;
    EXPECT_FALSE(budget.Allows(false));
}

TEST(ReconnectBudgetTest, ProgressStartsTheCountAgain)
{
    TReconnectBudget budget;
    // Each round has two fruitless calls and then one that moved bytes, so the count never reaches
    // the bound over ten rounds. The three allowed false calls after the loop show that the last
    // true restarted the count from zero.
    for (int round = 0; round < 10; ++round) {
        EXPECT_TRUE(budget.Allows(false));
        EXPECT_TRUE(budget.Allows(false));
        EXPECT_TRUE(budget.Allows(true)) << "a run that moved bytes may always reconnect";
    }
    EXPECT_TRUE(budget.Allows(false));
    EXPECT_TRUE(budget.Allows(false));
    EXPECT_TRUE(budget.Allows(false));
    EXPECT_FALSE(budget.Allows(false));
}

} // namespace
} // namespace talvo
