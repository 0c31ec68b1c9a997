#pragma once
// The connect command's connection test. One attempt with the working
// settings' server; when it fails, the server lookup, then one more attempt
// with the server read again, whatever the lookup gave. Each attempt runs on
// a thread of its own with a snapshot of the settings, so the window never
// waits on the network; the lookup runs on this thread as it always does.
// The waiting window shows while the test runs. Destroying the test, or the
// user closing the waiting window, abandons it: a running attempt is told
// to stop and its result is dropped.

#include "dialogs/en_cours_form.h"
#include "environment/shell_environment.h"

#include "session/session_log.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace talvo {

struct TAttemptState;

class TConnectionTest : public QObject {
    Q_OBJECT
public:
    // `session` gives the context of an attempt, its settings read from the
    // working settings at that moment.
    TConnectionTest(std::function<TSessionContext()> session, TLookupStarter lookup, TLangLookup lang,
                    QString password, QObject *parent = nullptr);
    ~TConnectionTest() override;

    // Starts the test with `waiting` shown until it ends.
    void Start(TFormEnCours &waiting);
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
    std::shared_ptr<TAttemptState> running_;
};

} // namespace talvo
