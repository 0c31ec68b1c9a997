#pragma once
// Tests of their own on a repository account set: the set served by the sshd
// peer, a scenario of its manifest to start from, and the restore job run
// through the worker with the test's hooks.

#include "account_set.h"
#include "scenario_places.h"
#include "worker_runner.h"

#include <gtest/gtest.h>

#include <memory>

namespace talvo::testing_support {

class TServedSetTest : public ::testing::Test {
protected:
    // Skips without the test peers; `set` names a folder of testdata/accounts.
    void Serve(const char *set);

    // A scenario of the served set's manifest; fails the test when there is none.
    TScenario Scenario(const char *name) const;
    // The expected file of a scenario of the manifest, by its path.
    TExpectedFile ExpectedFile(const char *scenario, const char *path) const;

    TScenarioOutcome Run(const TScenario &scenario, TRunHooks hooks = {});

    const TTestServers *servers_ = nullptr;
    TAccountSet set_;
    TScenarioPlaces places_;
};

// A file's bytes as an expected file: size and SHA-256, no date.
TExpectedFile ExpectedContent(const QString &path, const std::string &content);

} // namespace talvo::testing_support
