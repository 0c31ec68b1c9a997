// Runs every vector case of the kinds that are built and names each mismatch.
#include "vector_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace talvo::vectors {
namespace {

std::vector<VectorCase> AllCases()
{
    // TALVO_TESTDATA_DIR must be defined by the build; a non-empty TALVO_VECTORS_DIR adds its
    // cases after the built-in ones, and an empty value is ignored.
    auto cases = LoadManifests(std::filesystem::path(TALVO_TESTDATA_DIR) / "vectors");
    if (const char *extra = std::getenv("TALVO_VECTORS_DIR"); extra && *extra) {
        auto more = LoadManifests(extra);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

VectorResult RunCase(const VectorCase &c)
{
    const auto &runners = VectorRunners();
    const auto runner = runners.find(c.Kind());
    // A kind that is not in the runner table is skipped rather than failed.
    if (runner == runners.end())
        return Skip("kind \"" + c.Kind() + "\" is not built");
    // An exception from a runner becomes a failed result, so one bad case does not stop the loop
    // over the rest.
    try {
        return runner->second(c);
    } catch (const std::exception &e) {
        return Fail(std::string("unexpected exception: ") + e.what());
    }
}

TEST(Vectors, EveryCaseOfTheBuiltKindsMatches)
{
    const auto cases = AllCases();
    // Guards against the test passing with zero cases when the manifests are not found.
    ASSERT_FALSE(cases.empty()) << "no vector manifest found";
    int passed = 0, failed = 0, skipped = 0;
    for (const auto &c : cases) {
        const auto result = RunCase(c);
        switch (result.verdict) {
        case Verdict::Passed:
            ++passed;
            break;
        case Verdict::Skipped:
            ++skipped;
            break;
        case Verdict::Failed:
            ++failed;
            // ADD_FAILURE is not fatal, so every failing case is reported in one run.
            ADD_FAILURE() << c.Name() << " (" << c.Kind() << "): " << result.detail;
            break;
        }
    }
    std::printf("vectors: %d passed, %d failed, %d skipped\n", passed, failed, skipped);
}

} // namespace
} // namespace talvo::vectors
