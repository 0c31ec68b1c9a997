#pragma once
// Serves an account set with the sshd test peer: the set's store replaces what the
// peer's chroot shows as "/", as a root-owned read-only copy, every file named
// in the manifest gets its server modification time (git keeps no times), and
// the files it names unreadable are readable by root alone.

#include "account_set.h"
#include "test_peers.h"

#include <QString>

namespace talvo::testing_support {

// Empty on success, otherwise why the set cannot be served.
QString ServeAccountSet(const TTestServers &servers, const TAccountSet &set);

} // namespace talvo::testing_support
