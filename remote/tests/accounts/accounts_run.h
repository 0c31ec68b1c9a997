#pragma once
// The restore scenario run: serves each account set, runs each of its scenarios
// through a runner into fresh local folders, checks the result, names every
// scenario that differs with what differs, and ends with the line
//   accounts: P passed, F failed, S skipped

#include "account_set.h"
#include "scenario_outcome.h"
#include "scenario_places.h"
#include "test_peers.h"

#include <QString>

#include <functional>
#include <ostream>

namespace talvo::testing_support {

// Runs one scenario's restore job against the served set into the places.
using TScenarioRunner =
    std::function<TScenarioOutcome(const TTestServers &servers, const TScenario &scenario,
                                   const TScenarioPlaces &places)>;

struct TAccountsTally {
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    QString skipReason; // why sets could not be served
};

// `servers` null: the sets cannot be served and every scenario is skipped for
// `skipReason`. A set whose manifest is unusable counts as one failure.
TAccountsTally RunAccountSets(const std::vector<TAccountSet> &sets, const TTestServers *servers,
                              const QString &skipReason, const TScenarioRunner &runner, std::ostream &report);

QString SummaryLine(const TAccountsTally &tally);

} // namespace talvo::testing_support
