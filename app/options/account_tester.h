#pragma once
// The connection test of an account being added or edited: one attempt or
// the configured ones (TTestRequest), on a thread of its own with its own
// session and a snapshot of the settings, so the window never waits on the
// network and the test never writes settings. What the thread reads is its
// own or shared with it, so it may outlive the window that started it.
//
// One tester serves one window. A new test tells the one still running to
// stop without waiting for it (it may sit in name resolution, which no stop
// interrupts): that test ends on its own and its result is dropped.
// Destroying the tester, at the program's end, tells a running test to stop
// and waits for its thread up to the program's bound; its result is dropped.

#include "options/account_check.h"

#include "session/latest_run.h"
#include "session/sftp_tool.h"
#include "session/stoppable_threads.h"

#include <QObject>

#include <memory>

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

    // The catalogue of the next tests' logs (the window's language at their start).
    void SetLang(TLangLookup lang) { lang_ = std::move(lang); }
    // `done` runs later on this thread, once, unless the tester is gone or a
    // newer test has started.
    void Start(const TTestRequest &request, std::function<void(const TTestResult &)> done);
    TAccountTest AsService();

private:
    std::function<TSessionContext()> session_;
    TLangLookup lang_;
    TStoppableThreads threads_;
    // Declared after the threads: going first, it drops the running test.
    TLatestRun<TTestResult> latest_{threads_};
};

} // namespace talvo
