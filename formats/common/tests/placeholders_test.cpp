/*
 * FillPlaceholders is checked on a table of cases. Each %s or %d in the pattern takes the next
 * argument in order, %% gives one percent, and anything else after a percent is copied unchanged.
 * The row's own description is attached to any failing expectation.
 */
#include "common/placeholders.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvo {
namespace {

struct TPlaceholderCase {
    const char *what;
    const char *pattern;
    std::vector<std::string> arguments;
    const char *expected;
};

TEST(FillPlaceholders, Cases)
{
    // Every row gives the pattern, the arguments and the exact expected text, so added cases need
    // no new test code.
    const TPlaceholderCase cases[] = {
        {"in order, both kinds", "(%s) port (%d) %s", {"a", "22", "b"}, "(a) port (22) b"},
        {"a missing argument gives nothing", "%s and %s", {"one"}, "one and "},
        {"arguments beyond the placeholders are ignored", "only %s", {"x", "y"}, "only x"},
        {"a doubled percent is one percent", "100%% %s", {"x"}, "100% x"},
        {"a lone percent at the end stays", "d''espace %", {}, "d''espace %"},
        {"other specifiers stay as they are", "%1 %x %0:s", {"a"}, "%1 %x %0:s"},
        {"an argument is not read again for placeholders", "%s", {"%s%d"}, "%s%d"},
        {"UTF-8 passes through", "Récupération de (%s)...", {"été"}, "Récupération de (été)..."},
        {"empty pattern", "", {"x"}, ""},
    };
    for (const auto &row : cases)
        EXPECT_EQ(FillPlaceholders(row.pattern, row.arguments), row.expected) << row.what;
}

} // namespace
} // namespace talvo
