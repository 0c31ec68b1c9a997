#pragma once
// The connection test of an account being added or edited: one attempt or
// the configured ones (TTestRequest), on a thread of its own with its own session and a snapshot of the settings, so
// the window never waits on the network and the test never writes settings.
// Destroying the tester tells a running test to stop; its result is dropped.

#include "options/account_check.h"

#include "session/sftp_tool.h"

#include <QObject>

#include <memory>
#include <vector>

namespace talvo {

struct TTestRun;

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
    std::vector<std::shared_ptr<TTestRun>> runs_;
};

} // namespace talvo
