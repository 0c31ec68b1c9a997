#include "shell/connection_test.h"

#include "dialogs/en_cours_form.h"
#include "sftp/stop_signal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace talvo {

// Shared by the test and its attempt's thread, which may outlive the test.
struct TAttemptState {
    TStopSignal stop;
};

namespace {

bool ConnectOnce(const TSessionContext &context, const TLangLookup &lang, const QString &password,
                 const TStopSignal &stop)
{
    TSFTPTool tool(&stop, lang, context);
    return tool.Connect({}, {}, password, 0) == 0;
}

} // namespace

TConnectionTest::TConnectionTest(std::function<TSessionContext()> session, TLookupStarter lookup, TLangLookup lang,
                                 QString password, QObject *parent)
    : QObject(parent), session_(std::move(session)), lookup_(std::move(lookup)), lang_(std::move(lang)),
      password_(std::move(password))
{
}

TConnectionTest::~TConnectionTest()
{
    if (running_)
        running_->stop.Request();
    EndWaiting();
}

void TConnectionTest::Start(TFormEnCours &waiting)
{
    waiting_ = &waiting;
    ticket_ = waiting.StartWaiting(*this, [this] { Abandon(); });
    Attempt();
}

void TConnectionTest::Abandon()
{
    abandoned_ = true;
    EndWaiting();
    if (running_)
        running_->stop.Request();
    running_.reset();
    emit Abandoned();
}

void TConnectionTest::Attempt()
{
    ++attemptsMade_;
    TSessionContext context = session_();
    if (context.settings)
        context.settings->attemptsMax = 0; // one attempt: the test never waits between attempts
    auto state = std::make_shared<TAttemptState>();
    running_ = state;
    QPointer<TConnectionTest> self(this);
    QThread *thread = QThread::create([self, state, context, lang = lang_, password = password_] {
        const bool connected = ConnectOnce(context, lang, password, state->stop);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, state, connected] {
                if (self && self->running_ == state)
                    self->AttemptEnded(connected);
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TConnectionTest::EndWaiting()
{
    if (waiting_)
        waiting_->EndWaiting(ticket_);
    waiting_ = nullptr;
}

void TConnectionTest::AttemptEnded(bool connected)
{
    running_.reset();
    if (connected || attemptsMade_ == 2) {
        EndWaiting();
        emit Finished(connected);
        return;
    }
    QPointer<TConnectionTest> self(this);
    lookup_([self](const LookupOutcome &outcome) {
        if (!self || self->abandoned_)
            return;
        emit self->LookupEnded(outcome);
        self->Attempt();
    });
}

} // namespace talvo
