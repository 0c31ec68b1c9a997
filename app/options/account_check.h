#pragma once
// What the add-account dialog asks of the services: the server lookup of a
// typed login (answering without storing anything) and one connection test.
// Both answer later on the user-interface thread, once.

#include "lookup/lookup_outcome.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace talvo {

struct TTestRequest {
    QString login;
    QString server; // the short name; the service domain is added by the test
    QString password;
    // One attempt, or as many as the settings say with their waits between.
    bool oneAttempt = true;
};

struct TTestResult {
    bool connected = false;
    QString errorText;
    QStringList logLines;
};

using TLoginLookup = std::function<void(const QString &login, std::function<void(const LookupOutcome &)> done)>;
using TAccountTest = std::function<void(const TTestRequest &request, std::function<void(const TTestResult &)> done)>;

} // namespace talvo
