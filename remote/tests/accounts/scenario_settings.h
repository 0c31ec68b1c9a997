#pragma once
// The working settings of a scenario as the program keeps them, and what the
// worker reads from them: the server is "127.0.0.1" under an empty service
// domain (so the name is used whole), one connection attempt, the scenario's
// PIN, the places' temp folder; the referents folder lies beside "config.cfg"
// in the places' working folder.

#include "scenario_places.h"
#include "test_peers.h"

#include "config/config_document.h"
#include "session/sftp_tool.h"
#include "worker/job_places.h"

namespace talvo::testing_support {

IXMLConfigType WorkingSettings(const TTestServers &servers, const QString &pin, const TScenarioPlaces &places);

// The session of the worker: those settings, a known_hosts file of the places.
TSessionContext SessionFrom(const TXMLConfigType &config, const TScenarioPlaces &places);

TJobPlaces JobPlacesOf(TXMLConfigType &config, const TScenarioPlaces &places);

} // namespace talvo::testing_support
