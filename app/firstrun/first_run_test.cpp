// The wizard's connection test: a lookup of the typed login when no server
// is known yet, then one attempt on a thread of its own while the waiting
// window shows. The user closing that window drops the attempt's answer.
#include "firstrun/first_run_form.h"

#include "catalogue/global_messages.h"

#include <QLineEdit>
#include <QPushButton>

namespace talvo {

void TFormFirstRun::TestConnection()
{
    accountState_ = QStringLiteral("AC");
    const int number = testSteps_->Begin();
    setCursor(Qt::WaitCursor); // the lookup is waited for too
    if (!server_->text().isEmpty()) {
        StartTest();
        return;
    }
    QPointer<TFormFirstRun> self(this);
    services_.lookup(login_->text(), [self, number](const LookupOutcome &outcome) {
        if (self)
            self->LookupEnded(number, outcome);
    });
}

void TFormFirstRun::LookupEnded(int testNumber, const LookupOutcome &outcome)
{
    if (!testSteps_->IsCurrent(testNumber))
        return;
    if (outcome.ShowsError())
        ask_(TMessageKind::Error, outcome.errorText, QMessageBox::Ok);
    if (outcome.result == LookupResult::TimedOut)
        ask_(TMessageKind::Error, Messages()->strsTempsDepasse, QMessageBox::Ok);
    if (outcome.result == LookupResult::Answered) {
        if (!outcome.server.isEmpty())
            server_->setText(outcome.server);
        accountState_ = AccountStateAfter(outcome, accountState_);
        if (accountState_ != QLatin1String("AC"))
            ask_(TMessageKind::Error, Messages()->strsCompteInactif, QMessageBox::Ok);
    }
    StartTest();
}

void TFormFirstRun::StartTest()
{
    if (server_->text().isEmpty()) {
        testSteps_->End();
        return;
    }
    server_->setText(services_.naming.Stored(server_->text()));
    const int number = testSteps_->StartAttempt(true);
    QPointer<TFormFirstRun> self(this);
    services_.test({login_->text(), server_->text(), TypedPassword()}, [self, number](const TTestResult &result) {
        if (self)
            self->TestEnded(number, result);
    });
}

void TFormFirstRun::TestEnded(int testNumber, const TTestResult &result)
{
    if (!testSteps_->IsCurrent(testNumber))
        return;
    testSteps_->End();
    const auto messages = Messages();
    if (result.connected) {
        ask_(TMessageKind::Information, messages->strsTestConnectionOK, QMessageBox::Ok);
        return;
    }
    ask_(TMessageKind::Error, messages->strsTestConnectionEchec + QStringLiteral("\r\n") + result.errorText,
         QMessageBox::Ok);
}

} // namespace talvo
