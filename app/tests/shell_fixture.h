#pragma once
// A main window's environment over documents in memory: one account, the
// working settings as the test sets them, and counters of what the window
// asked of its services. Sessions reach the loopback address; tests that
// need the real server fill in its port and account.

#include "environment/shell_environment.h"

#include <QTemporaryDir>

#include <memory>

namespace talvo::testing_support {

struct TShellFixture {
    TShellFixture();

    TShellEnvironment Environment();

    QTemporaryDir folder;
    IXMLConfigType settings;
    IXMLConfMultType accounts;
    int saves = 0;
    int activations = 0;
    int lookups = 0;
    int sessions = 0;
    // What the lookup does before it answers: the server it "finds".
    QString lookupFinds;
};

} // namespace talvo::testing_support
