// The settings dialog's connection test of the selected account: with the
// server it shows, else the one a lookup finds; a failure with a known
// server is followed by one lookup and one more test.
#include "options/options_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace talvo {

void TOptions::TestConnection()
{
    if (accounts_->currentIndex() < 0)
        return;
    testButton_->setEnabled(false);
    if (server_->text().isEmpty())
        LookUpThenTest();
    else
        TestAccount(true);
}

void TOptions::LookUpThenTest()
{
    const int number = ++testNumber_;
    QPointer<TOptions> self(this);
    services_.lookup(accounts_->currentText(), [self, number](const LookupOutcome &outcome) {
        if (!self || number != self->testNumber_)
            return;
        if (outcome.ShowsError())
            self->ask_(TMessageKind::Error, outcome.errorText, QMessageBox::Ok);
        if (outcome.result == LookupResult::Answered)
            self->server_->setText(self->services_.naming.Stored(outcome.server));
        const bool active = outcome.accountState == QLatin1String("AC");
        if (outcome.result == LookupResult::Answered && !active && !outcome.accountState.isEmpty())
            self->ask_(TMessageKind::Error, self->Message("strsCompteInactif"), QMessageBox::Ok);
        if (outcome.result != LookupResult::Answered || !active || self->server_->text().isEmpty()) {
            self->EndTest();
            return;
        }
        self->TestAccount(false);
    });
}

void TOptions::TestAccount(bool serverKnown)
{
    const int number = ++testNumber_;
    setCursor(Qt::WaitCursor);
    const QString password = password_->text() == QLatin1String(kPasswordMask)
                                 ? services_.settings->Get_motdepasseserveur()
                                 : password_->text();
    QPointer<TOptions> self(this);
    services_.test({accounts_->currentText(), services_.naming.Stored(server_->text()), password},
                   [self, number, serverKnown](const TTestResult &result) {
                       if (self)
                           self->TestEnded(number, serverKnown, result);
                   });
}

void TOptions::TestEnded(int testNumber, bool serverKnown, const TTestResult &result)
{
    if (testNumber != testNumber_)
        return;
    unsetCursor();
    if (!result.connected && serverKnown) {
        LookUpThenTest();
        return;
    }
    EndTest();
    if (result.connected) {
        ask_(TMessageKind::Information, Message("strsTestConnectionOK"), QMessageBox::Ok);
        return;
    }
    ask_(TMessageKind::Error, Message("strsTestConnectionEchec") + QStringLiteral("\r\n") + result.errorText,
         QMessageBox::Ok | QMessageBox::Cancel);
}

void TOptions::EndTest()
{
    ++testNumber_;
    unsetCursor();
    testButton_->setEnabled(true);
}

} // namespace talvo
