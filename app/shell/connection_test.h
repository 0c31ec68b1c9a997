#pragma once
// The connect command's connection test. One attempt with the working
// settings' server; when it fails, the server lookup, then one more attempt
// with the server read again, whatever the lookup gave. Each attempt runs on
// a thread of its own with a snapshot of the settings, so the window never
// waits on the network; the lookup runs on this thread as it always does.
// The waiting window shows while the test runs. Destroying the test, or the
// user closing the waiting window, abandons it: a running attempt is told
// to stop and its result is dropped. The attempts' threads belong to the
// window, not to the test: an abandoned attempt may sit in name resolution,
// which no stop interrupts, and the window goes on without waiting for it.

#include "dialogs/en_cours_form.h"
#include "environment/shell_environment.h"

#include "session/latest_run.h"
#include "session/session_log.h"
#include "session/stoppable_threads.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace talvo {

class TStopSignal;

class TConnectionTest : public QObject {
    Q_OBJECT
public:
    // `session` gives the context of an attempt, its settings read from the
    // working settings at that moment.
    // `threads` runs the attempts and outlives the test.
    TConnectionTest(std::function<TSessionContext()> session, TLookupStarter lookup, TLangLookup lang,
                    QString password, TStoppableThreads &threads, QObject *parent = nullptr);
    ~TConnectionTest() override;

    // Starts the test with `waiting` shown above `window` until it ends.
    void Start(TFormEnCours &waiting, QWidget &window);
    int AttemptsMade() const { return attemptsMade_; }

signals:
    // The lookup ended; the window shows its error text, if any.
    void LookupEnded(const talvo::LookupOutcome &outcome);
    void Finished(bool connected);
    // The user closed the waiting window: no result will come.
    void Abandoned();

private:
    void Attempt();
    void AttemptEnded(bool connected);
    void Abandon();
    // Closes the waiting window once; it may serve another test afterwards.
    void EndWaiting();

    std::function<TSessionContext()> session_;
    TLookupStarter lookup_;
    TLangLookup lang_;
    QString password_;
    int attemptsMade_ = 0;
    bool abandoned_ = false;
    QPointer<TFormEnCours> waiting_;
    TFormEnCours::TTicket ticket_ = 0;
    // The running attempt, whose result is dropped once abandoned.
    TLatestRun<bool> attempt_;
};

} // namespace talvo
