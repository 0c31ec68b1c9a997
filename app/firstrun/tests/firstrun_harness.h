#pragma once
// The wizard and the sign-up form over a main window's fixture, with the
// fake of the service's web interface on loopback, a per-user store in a
// private folder, a user who answers every box, and a connection test that
// the test answers (or a real one it hands in).

#include "answering_user.h"
#include "fake_service_web.h"
#include "shell_fixture.h"
#include "test_authority.h"

#include "dialogs/en_cours_form.h"
#include "firstrun/first_run_form.h"
#include "lookup/server_lookup.h"
#include "registry/registry_store.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace talvo::testing_support {

inline constexpr char kApplicationKey[] = "TESTKEY1";

class TFirstRunHarness {
public:
    // `test` replaces the recording test below.
    explicit TFirstRunHarness(TAccountTest test = {},
                              std::chrono::milliseconds webTimeout = std::chrono::seconds(60));

    // A field of the wizard or the form by its object name.
    QLineEdit &WizardField(const char *name) const;
    QLineEdit &FormField(const char *name) const;
    void ClickWizard(const char *button) const;
    void ClickForm(const char *button) const;
    RegistryStore Store() const;
    // The lookup's post answer: this reply text.
    void AnswerLookup(const QByteArray &reply);

    TShellFixture fixture;
    TestAuthority authority{QStringLiteral("talvo test CA")};
    FakeServiceWeb web{authority.IssueServerIdentity()};
    QTemporaryDir storeFolder;
    TAnsweringUser user;
    // The tests asked of the recording test, and how to answer the last one.
    std::vector<TTestRequest> tests;
    std::function<void(const TTestResult &)> answerTest;
    // The program's waiting window, which the wizard's test shows.
    TFormEnCours waiting;
    std::unique_ptr<ServerLookup> lookup;
    std::unique_ptr<TForm1> signUp;
    std::unique_ptr<TFormFirstRun> wizard;
};

} // namespace talvo::testing_support
