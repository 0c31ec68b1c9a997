// The settings dialog's connection test of the selected account: with the
// server it shows, else the one a lookup finds, while the waiting window
// shows. A failure with the shown server is followed by one lookup and one
// more test without the waiting window. A failure puts the test's log into
// the log window, which the error box offers to show.
#include "options/options_dialog.h"

#include "options/test_report.h"

#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace talvo {

void TOptions::TestConnection()
{
    if (accounts_->currentIndex() < 0)
        return;
    testSteps_->Begin();
    if (server_->text().isEmpty())
        LookUpThenTest(TTestKind::FoundServer);
    else
        TestAccount(TTestKind::KnownServer);
}

void TOptions::LookUpThenTest(TTestKind next)
{
    const int number = testSteps_->NextStep();
    QPointer<TOptions> self(this);
    services_.lookup(accounts_->currentText(), [self, number, next](const LookupOutcome &outcome) {
        if (self && self->testSteps_->IsCurrent(number))
            self->LookupEnded(next, outcome);
    });
}

void TOptions::LookupEnded(TTestKind next, const LookupOutcome &outcome)
{
    if (outcome.ShowsError())
        ask_(TMessageKind::Error, outcome.errorText, QMessageBox::Ok);
    if (outcome.result == LookupResult::TimedOut)
        ask_(TMessageKind::Error, Message("strsTempsDepasse"), QMessageBox::Ok);
    if (outcome.result != LookupResult::Answered) {
        testSteps_->End();
        return;
    }
    server_->setText(services_.naming.Stored(outcome.server));
    // The first lookup takes the account as active until the reply says
    // otherwise; the one before the retest knows no state yet, so a reply
    // without "etat" ends the test there.
    const QString state = AccountStateAfter(outcome, next == TTestKind::Retest ? QString() : QStringLiteral("AC"));
    if (!state.isEmpty() && state != QLatin1String("AC"))
        ask_(TMessageKind::Error, Message("strsCompteInactif"), QMessageBox::Ok);
    if (state != QLatin1String("AC") || server_->text().isEmpty()) {
        testSteps_->End();
        return;
    }
    TestAccount(next);
}

void TOptions::TestAccount(TTestKind kind)
{
    // The one more test after a failure goes on without the waiting window.
    const int number = testSteps_->StartAttempt(kind != TTestKind::Retest);
    const QString password = password_->text() == QLatin1String(kPasswordMask)
                                 ? services_.settings->Get_motdepasseserveur()
                                 : password_->text();
    QPointer<TOptions> self(this);
    // This dialog's test makes the attempts the settings say.
    services_.test({accounts_->currentText(), services_.naming.Stored(server_->text()), password, false},
                   [self, number, kind](const TTestResult &result) {
                       if (self)
                           self->TestEnded(number, kind, result);
                   });
}

void TOptions::TestEnded(int testNumber, TTestKind kind, const TTestResult &result)
{
    if (!testSteps_->IsCurrent(testNumber))
        return;
    testSteps_->EndAttempt();
    if (!result.connected && kind == TTestKind::KnownServer) {
        LookUpThenTest(TTestKind::Retest);
        return;
    }
    testSteps_->End();
    if (result.connected)
        ask_(TMessageKind::Information, Message("strsTestConnectionOK"), QMessageBox::Ok);
    else
        ReportFailure(kind, result);
}

void TOptions::ReportFailure(TTestKind kind, const TTestResult &result)
{
    const QString failed = Message("strsTestConnectionEchec");
    if (kind == TTestKind::Retest) {
        ReportFailedTest(*this, *windows_, ask_, failed, QMessageBox::Ok | QMessageBox::Retry,
                         QMessageBox::Retry, result.logLines);
        return;
    }
    ReportFailedTest(*this, *windows_, ask_, failed + QStringLiteral("\r\n") + result.errorText,
                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, result.logLines);
}

} // namespace talvo
