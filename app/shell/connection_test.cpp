/*
 * Tests a connection with at most two attempts while a waiting form is shown. Each attempt runs on
 * a stoppable thread. When the first attempt fails, the lookup runs before the second attempt.
 * Finished reports the result. Abandoning from the waiting form ends the wait, drops the running
 * attempt and emits Abandoned instead.
 */
#include "shell/connection_test.h"

#include "dialogs/en_cours_form.h"
#include "sftp/stop_signal.h"

#include <QPointer>

namespace talvo {

namespace {

bool ConnectOnce(const TSessionContext &context, const TLangLookup &lang, const QString &password,
                 const TStopSignal &stop)
{
    TSFTPTool tool(&stop, lang, context);
    // A Connect result of 0 counts as connected.
    return tool.Connect({}, {}, password, 0) == 0;
}

} // namespace

TConnectionTest::TConnectionTest(std::function<TSessionContext()> session, TLookupStarter lookup, TLangLookup lang,
                                 QString password, TStoppableThreads &threads, QObject *parent)
    : QObject(parent), session_(std::move(session)), lookup_(std::move(lookup)), lang_(std::move(lang)),
      password_(std::move(password)), attempt_(threads)
{
}

// A running attempt is told to stop as attempt_ goes and ends on its own;
// its result finds no test and is dropped.
TConnectionTest::~TConnectionTest()
{
    EndWaiting();
}

void TConnectionTest::Start(TFormEnCours &waiting, QWidget &window)
{
    waiting_ = &waiting;
    // The ticket is what EndWaiting later hands back to the form.
    ticket_ = waiting.StartWaiting(window, *this, [this] { Abandon(); });
    Attempt();
}

void TConnectionTest::Abandon()
{
    abandoned_ = true;
    EndWaiting();
    attempt_.Drop();
    emit Abandoned();
}

void TConnectionTest::Attempt()
{
    ++attemptsMade_;
    TSessionContext context = session_();
    if (context.settings)
        context.settings->attemptsMax = 0; // one attempt: the test never waits between attempts
    // The thread gets copies of the context, language and password, so it reads nothing of the
    // test itself.
    attempt_.Start([context, lang = lang_, password = password_](
                       const TStopSignal &stop) { return ConnectOnce(context, lang, password, stop); },
                   [this](bool connected) { AttemptEnded(connected); });
}

void TConnectionTest::EndWaiting()
{
    if (waiting_)
        waiting_->EndWaiting(ticket_);
    // Clearing the pointer makes a second EndWaiting do nothing.
    waiting_ = nullptr;
}

void TConnectionTest::AttemptEnded(bool connected)
{
    if (connected || attemptsMade_ == 2) {
        EndWaiting();
        emit Finished(connected);
        return;
    }
    // The lookup can outlive the test, so its callback checks that the test still exists and was
    // not abandoned.
    QPointer<TConnectionTest> self(this);
    lookup_([self](const LookupOutcome &outcome) {
        if (!self || self->abandoned_)
            return;
        emit self->LookupEnded(outcome);
        self->Attempt();
    });
}

} // namespace talvo
