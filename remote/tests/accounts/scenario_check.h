#pragma once
// Compares what a restore job left with a scenario's expectations: the job's
// result, the destination's files (size, SHA-256, modification time), folders and
// nothing else when the tree must be exact, the names that must not exist, the
// error box, the wrong-PIN dialog, the referents folder, and nothing written
// outside the destination.

#include "account_set.h"
#include "scenario_outcome.h"
#include "scenario_places.h"

#include <QStringList>

namespace talvo::testing_support {

// One line per difference; empty when the scenario passed.
QStringList CheckScenario(const TScenario &scenario, const TScenarioPlaces &places,
                          const TScenarioOutcome &outcome);

} // namespace talvo::testing_support
