#pragma once
// The connection test of an account being added or edited: one attempt or
// the configured ones (TTestRequest), on a thread of its own with its own session and a snapshot of the settings, so
// the window never waits on the network and the test never writes settings.
// Destroying the tester tells a running test to stop and waits for its thread
// (the session uses what the tester's owner keeps alive); its result is dropped.

#include "options/account_check.h"

#include "session/sftp_tool.h"
#include "session/stoppable_threads.h"

#include <QObject>

namespace talvo {

// What the error box says after a failed attempt: the invalid-password text
// when the log shows an authentication failure, else the last log line
// without its date and time.
QString TestErrorText(const QStringList &logLines);

class TAccountTester : public QObject {
    Q_OBJECT
public:
    // `session` gives the context of a test, its settings read at that moment.
    TAccountTester(std::function<TSessionContext()> session, TLangLookup lang, QObject *parent = nullptr);
    ~TAccountTester() override;

    // `done` runs later on this thread, once, unless the tester is gone.
    void Start(const TTestRequest &request, std::function<void(const TTestResult &)> done);
    TAccountTest AsService();

private:
    std::function<TSessionContext()> session_;
    TLangLookup lang_;
    TStoppableThreads threads_;
};

} // namespace talvo
