/*
 * Builds the first-run wizard and sign-up form for tests. A server lookup and the form both point
 * at the fake web interface, trust the test authority's certificate and use the given web timeout.
 * Unless a connection test is handed in, a recording one stands in that keeps each request and the
 * last callback. The wizard's services share the fixture's settings, use a store in the private
 * folder, and reach the lookup and waiting window through lambdas that capture the harness, so the
 * harness must outlive the wizard.
 */
#include "firstrun_harness.h"

#include "lookup/sign_up.h"
#include "registry/secret_settings.h"

#include <QPushButton>

namespace talvo::testing_support {

TFirstRunHarness::TFirstRunHarness(TAccountTest test, std::chrono::milliseconds webTimeout)
{
    const ServiceEndpoint endpoint{web.WebRoot(), QString::fromLatin1(kApplicationKey)};
    const WebClientOptions webOptions{{authority.Certificate()}, webTimeout};
    lookup = std::make_unique<ServerLookup>(endpoint, webOptions, fixture.settings, fixture.accounts);
    signUp = std::make_unique<TForm1>(TSignUpServices{fixture.settings, SignUpUrl(endpoint), endpoint.applicationKey,
                                                      webOptions});
    signUp->SetAskUser(user.Asker());
    if (!test) {
        // Each request is recorded, and answerTest keeps only the latest callback, replacing any
        // earlier one.
        test = [this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
            tests.push_back(request);
            answerTest = std::move(done);
        };
    }
    const SecretSettings secrets = SecretSettings::BuiltIn();
    TFirstRunServices services{
        fixture.settings,
        std::make_shared<const TPourBaseDeRegistre>(Store(), secrets.Key()),
        [this](const QString &login, std::function<void(const LookupOutcome &)> done) {
            lookup->StartFor(login, std::move(done));
        },
        std::move(test),
        ServerNaming(QString()),
        secrets.defaultFirstRunPin,
        [this]() -> TFormEnCours & { return waiting; },
        [] { return Language::Francais; }};
    wizard = std::make_unique<TFormFirstRun>(std::move(services), *signUp);
    wizard->SetAskUser(user.Asker());
}

QLineEdit &TFirstRunHarness::WizardField(const char *name) const
{
    return *wizard->findChild<QLineEdit *>(QLatin1String(name));
}

QLineEdit &TFirstRunHarness::FormField(const char *name) const
{
    return *signUp->findChild<QLineEdit *>(QLatin1String(name));
}

void TFirstRunHarness::ClickWizard(const char *button) const
{
    wizard->findChild<QPushButton *>(QLatin1String(button))->click();
}

void TFirstRunHarness::ClickForm(const char *button) const
{
    signUp->findChild<QPushButton *>(QLatin1String(button))->click();
}

RegistryStore TFirstRunHarness::Store() const
{
    // Every call opens a fresh RegistryStore on registry.ini in the temporary folder.
    return RegistryStore(storeFolder.filePath(QStringLiteral("registry.ini")));
}

void TFirstRunHarness::AnswerLookup(const QByteArray &reply)
{
    FakeServiceWeb::Answer answer;
    answer.body = reply;
    web.SetPostAnswerFor("/api_check_server.php", answer);
}

} // namespace talvo::testing_support
