#pragma once
// A main window's environment over documents in memory: two accounts (the
// first active, with a PIN, so that no add-account dialog comes up at show),
// the working settings as the test sets them, and counters of what the
// window asked of its services. Sessions reach the loopback address; tests
// that need the real server start it with StartServers and call UseServer.

#include "environment/shell_environment.h"

#include "test_peers.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace talvo::testing_support {

struct TShellFixture {
    TShellFixture();

    TShellEnvironment Environment();
    // The working settings and the active account name the test server's
    // account, with its password saved.
    void UseServer(const TTestServers &servers);
    // Starts the test servers for a window test, the account holding its
    // root folder with the online disk "_share". None when this process
    // cannot start them: they need root.
    static std::unique_ptr<TTestPeers> StartServers();

    LookupOutcome LookupAnswer() const;

    QTemporaryDir folder;
    IXMLConfigType settings;
    IXMLConfMultType accounts;
    int saves = 0;
    int activations = 0;
    int lookups = 0;
    QStringList loginLookups; // the logins asked about, without storing
    int sessions = 0;
    // What either lookup answers: the server it "finds" (none when empty),
    // in the state "AC". The working settings' lookup stores it.
    QString lookupFinds;
};

// The texts of the message boxes the window has open.
QStringList OpenBoxes(const QWidget &window);

} // namespace talvo::testing_support
