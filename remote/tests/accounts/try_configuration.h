#pragma once
// A throwaway configuration for trying the program against the test peers:
// a per-user store, a settings document and an accounts document whose one
// account, named by the test server's first login of the service's form,
// reaches that server through the empty service domain.

#include "test_peers.h"

#include <QString>

namespace talvo::testing_support {

struct TTryConfiguration {
    QString folder;       // everything below it; the program is run from "program"
    QString pin;          // the account's encryption PIN
    QString languageCode; // "FRA", "ENG", ...
};

// Writes <folder>/config/talvo Backup/registry.ini (give the program
// XDG_CONFIG_HOME=<folder>/config), <folder>/base/config.cfg and
// <folder>/program/explorer.cfg. Throws std::runtime_error on failure.
void WriteTryConfiguration(const TTestServers &servers, const TTryConfiguration &configuration);

} // namespace talvo::testing_support
