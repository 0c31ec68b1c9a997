// The wizard's connection test: a lookup of the typed login when no server
// is known yet, then one attempt on a thread of its own while the waiting
// window shows. Closing that window drops the attempt's answer.
#include "firstrun/first_run_form.h"

#include "catalogue/global_messages.h"

#include <QLineEdit>
#include <QPushButton>

namespace talvo {

void TFormFirstRun::TestConnection()
{
    accountState_ = QStringLiteral("AC");
    setCursor(Qt::WaitCursor);
    if (!server_->text().isEmpty()) {
        StartTest();
        return;
    }
    const int number = ++testNumber_;
    QPointer<TFormFirstRun> self(this);
    services_.lookup(login_->text(), [self, number](const LookupOutcome &outcome) {
        if (self)
            self->LookupEnded(number, outcome);
    });
}

void TFormFirstRun::LookupEnded(int testNumber, const LookupOutcome &outcome)
{
    if (testNumber != testNumber_)
        return;
    if (outcome.ShowsError())
        ask_(TMessageKind::Error, outcome.errorText, QMessageBox::Ok);
    if (outcome.result == LookupResult::NoReply)
        ask_(TMessageKind::Error, Messages()->strsTempsDepasse, QMessageBox::Ok);
    if (outcome.result == LookupResult::Answered) {
        if (!outcome.server.isEmpty())
            server_->setText(outcome.server);
        if (!outcome.accountState.isEmpty())
            accountState_ = outcome.accountState;
        if (accountState_ != QLatin1String("AC"))
            ask_(TMessageKind::Error, Messages()->strsCompteInactif, QMessageBox::Ok);
    }
    StartTest();
}

void TFormFirstRun::StartTest()
{
    if (server_->text().isEmpty()) {
        unsetCursor();
        return;
    }
    server_->setText(services_.naming.Stored(server_->text()));
    testButton_->setEnabled(false);
    const int number = ++testNumber_;
    waiting_ = services_.openWaitingWindow(this);
    connect(waiting_.get(), &QDialog::finished, this, [this, number] { WaitingClosed(number); });
    QPointer<TFormFirstRun> self(this);
    services_.test({login_->text(), server_->text(), TypedPassword()}, [self, number](const TTestResult &result) {
        if (self)
            self->TestEnded(number, result);
    });
}

void TFormFirstRun::WaitingClosed(int testNumber)
{
    if (testNumber == testNumber_)
        EndTest();
}

void TFormFirstRun::TestEnded(int testNumber, const TTestResult &result)
{
    if (testNumber != testNumber_)
        return;
    EndTest();
    const auto messages = Messages();
    if (result.connected) {
        ask_(TMessageKind::Information, messages->strsTestConnectionOK, QMessageBox::Ok);
        return;
    }
    ask_(TMessageKind::Error, messages->strsTestConnectionEchec + QStringLiteral("\r\n") + result.errorText,
         QMessageBox::Ok);
}

void TFormFirstRun::EndTest()
{
    ++testNumber_;
    unsetCursor();
    testButton_->setEnabled(true);
    if (waiting_) {
        waiting_->disconnect(this);
        if (waiting_->isVisible())
            waiting_->done(0);
        // It may be emitting its own "finished" right now.
        waiting_.release()->deleteLater();
    }
}

} // namespace talvo
