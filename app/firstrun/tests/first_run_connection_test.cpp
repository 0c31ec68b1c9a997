// The wizard's "Tester la connexion" against the real sshd on loopback: the
// lookup of the typed login names the server, and the test runs on a thread
// of its own while the waiting window shows.
#include "firstrun_harness.h"

#include "options/account_tester.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "session/session_settings.h"
#include "test_peers.h"

#include <QPushButton>
#include <QTest>
#include <unistd.h>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited answer.
constexpr int kAnswerWaitMs = 60000;

// The harness with the real tester over its own settings; `ended` counts the
// tests that ended, shown or not.
struct TRealWizard {
    // Each wizard test goes to the real tester, and `ended` is raised before the wizard's own
    // callback runs. The hook reaches `tester` only when a test starts, and by then the body below
    // has created it.
    explicit TRealWizard(const TTestServers &servers)
        : harness([this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
              // Wrapping `done` counts every test that ends, even one whose answer the wizard
              // drops because its waiting window was closed.
              tester->Start(request, [this, done](const TTestResult &result) {
                  ++ended;
                  done(result);
              });
          })
    {
        // The fixture settings get the loopback sftp server's port, and the tester's snapshot
        // reads them.
        harness.fixture.settings->Set_Port(servers.sftpPort);
        const TShellEnvironment environment = harness.fixture.Environment();
        tester = std::make_unique<TAccountTester>(
            [this, context = environment.sessionContext] {
                TSessionContext snapshot = context();
                snapshot.settings = SessionSettingsFrom(*harness.fixture.settings);
                return snapshot;
            },
            [](const QString &key) { return MainTable().Message(key, Language::Francais); });
        harness.AnswerLookup("<r><serveur>127.0.0.1</serveur><etat>AC</etat></r>");
        harness.wizard->show();
        harness.WizardField("EditLogin").setText(QString::fromStdString(servers.user));
    }

    int ended = 0;
    std::unique_ptr<TAccountTester> tester;
    // `harness` is declared last, so it is built after `ended` and `tester` exist and is destroyed
    // before them.
    TFirstRunHarness harness;
};

} // namespace

class FirstRunConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        UpdateStrings(Language::Francais);
        // The sshd peers need root, so without root every case is skipped instead of failing.
        if (geteuid() != 0)
            QSKIP("the test sshd needs root");
        // The servers start once and are shared by every case until cleanupTestCase resets them.
        peers_ = std::make_unique<TTestPeers>();
    }
    void cleanupTestCase() { peers_.reset(); }

    void the_test_reaches_the_looked_up_server_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("right password") << true;
        QTest::newRow("wrong password") << false;
    }
    void the_test_reaches_the_looked_up_server()
    {
        QFETCH(bool, rightPassword);
        const TTestServers &servers = peers_->Servers();
        TRealWizard real(servers);
        real.harness.WizardField("EditPassword").setText(rightPassword ? QString::fromStdString(servers.password)
                                                                       : QStringLiteral("faux"));
        real.harness.ClickWizard("ButtonTester");
        // The test runs on its own thread, so this polls until one test has ended, for up to a
        // minute.
        QTRY_VERIFY_WITH_TIMEOUT(real.ended == 1, kAnswerWaitMs);
        QCOMPARE(real.harness.WizardField("EditServeur").text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(real.harness.user.asked.size(), std::size_t{1});
        const QString text = real.harness.user.asked.front().text;
        if (rightPassword) {
            QCOMPARE(text, Messages()->strsTestConnectionOK);
        } else {
            // A refused login gives the failure text, a CRLF, then the invalid-password text.
            QCOMPARE(text, Messages()->strsTestConnectionEchec + QStringLiteral("\r\n") +
                               Messages()->strsMotDePasseInvalide);
        }
        QTRY_VERIFY(!real.harness.waiting.isVisible());
        QVERIFY(real.harness.wizard->findChild<QPushButton *>(QStringLiteral("ButtonTester"))->isEnabled());
    }

    void closing_the_waiting_window_drops_the_answer()
    {
        const TTestServers &servers = peers_->Servers();
        TRealWizard real(servers);
        // With the server filled in, the click starts the test itself, and the waiting window is
        // expected to be showing right away.
        real.harness.WizardField("EditServeur").setText(QStringLiteral("127.0.0.1"));
        real.harness.WizardField("EditPassword").setText(QString::fromStdString(servers.password));
        real.harness.ClickWizard("ButtonTester");
        QVERIFY(real.harness.waiting.isVisible());
        real.harness.waiting.close();
        // The test still runs to its end and is counted, but no message reaches the user.
        QTRY_VERIFY_WITH_TIMEOUT(real.ended == 1, kAnswerWaitMs);
        QVERIFY(real.harness.user.asked.empty());
    }

private:
    std::unique_ptr<TTestPeers> peers_;
};

QTEST_MAIN(FirstRunConnectionTest)
#include "first_run_connection_test.moc"
