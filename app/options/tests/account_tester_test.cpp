// The connection tests of the add-account dialog and of the settings dialog
// against the real sshd and proxies on loopback: the test runs on its own
// thread, reaches the server through each kind of proxy, says why it failed
// and puts its log, which holds no password, into the log window.
#include "options/account_tester.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"

#include "answering_user.h"
#include "shell_fixture.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"
#include "dialogs/log_form.h"
#include "session/session_settings.h"
#include "silent_port.h"
#include "test_peers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited answer.
constexpr int kAnswerWaitMs = 60000;

// Which proxy the working settings go through; the two Auth kinds reach the proxy ports that ask
// for the server's user name and a password.
enum class TProxyPort { None, Socks4, Socks, SocksAuth, Http, HttpAuth };

// Looks up a main-table message in French, the language initTestCase sets with UpdateStrings.
QString Message(const char *key)
{
    return MainTable().Message(QLatin1String(key), Language::Francais);
}

} // namespace

// Registered so QFETCH can hold a TProxyPort in a data column.
Q_DECLARE_METATYPE(TProxyPort)

class AccountTesterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        UpdateStrings(Language::Francais);
        // QSKIP in initTestCase skips every test function of the class, so peers_ is created only
        // when running as root.
        if (geteuid() != 0)
            QSKIP("the test sshd needs root");
        // TTestPeers brings up the loopback servers and proxies; they live until cleanupTestCase
        // resets them.
        peers_ = std::make_unique<TTestPeers>();
    }
    void cleanupTestCase() { peers_.reset(); }

    void error_text_comes_from_the_log_data();
    void error_text_comes_from_the_log();
    void a_test_goes_through_each_proxy_data();
    void a_test_goes_through_each_proxy();
    void closing_the_dialog_mid_test_drops_the_result();
    void settings_test_goes_through_each_proxy_data();
    void settings_test_goes_through_each_proxy();
    void closing_the_waiting_window_mid_test_drops_the_result();
    void destroying_the_tester_mid_test_ends_its_thread();

private:
    // The dialog over the fixture's documents with the real tester; the
    // lookup names the loopback server. `ended` counts the tests that ended.
    struct TRealDialog {
        // Members are built in declaration order and destroyed in reverse: the dialog, whose
        // services reach the tester through this, goes first, and the fixture, which the tester's
        // session reads, goes last.
        TRealDialog(const TTestServers &servers, TProxyPort proxy, const std::string &proxyPassword);

        TShellFixture fixture;
        TAnsweringUser user;
        // Raised in the test service's callback before the result reaches the dialog, so it also
        // counts results the dialog drops.
        int ended = 0;
        std::unique_ptr<TAccountTester> tester;
        std::unique_ptr<TFAddUser> dialog;
    };
    // The settings dialog likewise, its first account named after the
    // server's user; its server shown is empty, so a lookup comes first.
    struct TRealOptions {
        TRealOptions(const TTestServers &servers, TProxyPort proxy, const std::string &proxyPassword);

        TShellFixture fixture;
        TAnsweringUser user;
        // Counts the tests the dialog started, so a retry or a second test would show.
        int started = 0;
        int ended = 0;
        std::unique_ptr<TAccountTester> tester;
        std::unique_ptr<TOptions> dialog;
    };

    std::unique_ptr<TTestPeers> peers_;
};

namespace {

// The working settings reach the server through `proxy`.
void UseProxy(TXMLConfigType &settings, const TTestServers &servers, TProxyPort proxy,
              const std::string &proxyPassword)
{
    // The SSH port goes into the working settings whatever the proxy.
    settings.Set_Port(servers.sftpPort);
    // Each kind maps to a SOCKS type value and a proxy port; a kind with authentication shares the
    // type of its plain kind and differs only by port, e.g. SocksAuth gives type 2 with
    // socksAuthPort.
    const std::map<TProxyPort, std::pair<int, std::uint16_t>> proxies{
        {TProxyPort::None, {0, 0}},
        {TProxyPort::Socks4, {1, servers.socksPort}},
        {TProxyPort::Socks, {2, servers.socksPort}},
        {TProxyPort::SocksAuth, {2, servers.socksAuthPort}},
        {TProxyPort::Http, {3, servers.httpProxyPort}},
        {TProxyPort::HttpAuth, {3, servers.httpProxyAuthPort}}};
    // at() is used because the map is const; every enumerator has an entry.
    const auto [type, port] = proxies.at(proxy);
    settings.Set_SocksType(type);
    settings.Set_SocksServer(QStringLiteral("127.0.0.1"));
    settings.Set_SocksPort(port);
    const bool auth = proxy == TProxyPort::SocksAuth || proxy == TProxyPort::HttpAuth;
    settings.Set_SocksAuth(auth);
    // The user name and proxy password are written for every kind; only the auth flag tells the
    // kinds apart.
    settings.Set_SocksUserName(QString::fromStdString(servers.user));
    settings.Set_SocksPassword(QString::fromStdString(proxyPassword));
}

// The real tester over the fixture's working settings.
std::unique_ptr<TAccountTester> RealTester(TShellFixture &fixture)
{
    const TShellEnvironment environment = fixture.Environment();
    // Each call builds a fresh context and replaces its settings with those derived from the
    // fixture's working settings at that moment; the lambda holds the fixture by reference, so the
    // fixture must outlive the tester.
    auto session = [&fixture, context = environment.sessionContext] {
        TSessionContext snapshot = context();
        snapshot.settings = SessionSettingsFrom(*fixture.settings);
        return snapshot;
    };
    // The tester's texts come from the main table in French, matching Message() in the checks.
    return std::make_unique<TAccountTester>(session, [](const QString &key) {
        return MainTable().Message(key, Language::Francais);
    });
}

// The lookup of the fake service: the loopback server, account active.
void AnswerLoopback(const QString &, std::function<void(const LookupOutcome &)> done)
{
    // Answers at once, inside the call, with the loopback address and state "AC", the state the
    // add-account tests treat as active.
    done({LookupResult::Answered, {}, QStringLiteral("127.0.0.1"), QStringLiteral("AC")});
}

} // namespace

AccountTesterTest::TRealDialog::TRealDialog(const TTestServers &servers, TProxyPort proxy,
                                            const std::string &proxyPassword)
{
    // The proxy is set before the tester is built, but the session reads the settings only when a
    // test starts.
    UseProxy(*fixture.settings, servers, proxy, proxyPassword);
    tester = RealTester(fixture);
    TAddUserServices services{
        fixture.accounts,
        AnswerLoopback,
        [this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
            // The wrapper passes the request on unchanged and counts the end before handing the
            // result to the dialog.
            tester->Start(request, [this, done](const TTestResult &result) {
                ++ended;
                done(result);
            });
        },
        [] { return true; },
        [] {},
        ServerNaming(QString())};
    // The main window is reported to have accounts and quitting does nothing, so leaving only
    // closes the dialog.
    dialog = std::make_unique<TFAddUser>(std::move(services));
    dialog->SetAskUser(user.Asker());
    dialog->show();
}

AccountTesterTest::TRealOptions::TRealOptions(const TTestServers &servers, TProxyPort proxy,
                                              const std::string &proxyPassword)
{
    UseProxy(*fixture.settings, servers, proxy, proxyPassword);
    // This dialog's test makes the configured attempts: one here.
    fixture.settings->Set_AttemptsMax(0);
    // The account's name is the login the test uses.
    fixture.accounts->Get_Users().Get_User(0).Set_nom(QString::fromStdString(servers.user));
    // The same rule as in TRealDialog: the tester reads this fixture by reference, and the fixture
    // is declared before it.
    tester = RealTester(fixture);
    const TShellEnvironment environment = fixture.Environment();
    // The settings dialog's services: the two documents, the shell's save and activate actions, a
    // supplier that returns no account, two callbacks that do nothing, the naming, the loopback
    // lookup and the counted test.
    TOptionsServices services{fixture.settings,
                              fixture.accounts,
                              environment.saveAccounts,
                              environment.activateAccount,
                              [] { return std::optional<TNewAccount>(); },
                              [](const QString &) {},
                              [](int) {},
                              ServerNaming(QString()),
                              AnswerLoopback,
                              [this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
                                  ++started;
                                  tester->Start(request, [this, done](const TTestResult &result) {
                                      ++ended;
                                      done(result);
                                  });
                              }};
    dialog = std::make_unique<TOptions>(std::move(services));
    dialog->SetAskUser(user.Asker());
    dialog->show();
    dialog->LoadSettings();
}

void AccountTesterTest::error_text_comes_from_the_log_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("expected");
    // An empty log gives an empty text.
    QTest::newRow("empty log") << QStringList{} << QString();
    // Only the time stamp and its separator are cut: the later " - " stays in the text.
    QTest::newRow("last line without its time")
        << QStringList{QStringLiteral("13/12/2026 01:00:00 - Connexion"),
                       QStringLiteral("13/12/2026 01:00:01 - Hôte injoignable - port 22")}
        << QStringLiteral("Hôte injoignable - port 22");
    // A line with the authentication-failure text, even when it is not the last line, turns the
    // answer into the invalid-password message.
    QTest::newRow("authentication failure anywhere")
        << QStringList{QStringLiteral("13/12/2026 01:00:00 - ") + Messages()->strsLogErreurAuthentification,
                       QStringLiteral("13/12/2026 01:00:01 - Fin")}
        << Messages()->strsMotDePasseInvalide;
    // A line with no " - " is returned whole.
    QTest::newRow("line without a dash") << QStringList{QStringLiteral("brut")} << QStringLiteral("brut");
    // Short dates with dashes of their own (Dutch, ISO).
    QTest::newRow("dashed day-month-year date")
        << QStringList{QStringLiteral("15-09-2026 12:00:00 UTC - Hôte injoignable")}
        << QStringLiteral("Hôte injoignable");
    QTest::newRow("ISO date")
        << QStringList{QStringLiteral("2026-09-15 12:00:00 - Hôte injoignable - port 22")}
        << QStringLiteral("Hôte injoignable - port 22");
    // The lines the session log writes itself, whatever the machine's date format.
    TSessionLog written([](const QString &) { return QString(); });
    written.Log(QStringLiteral("Délai dépassé - port 22"));
    QTest::newRow("line of the session log") << written.Lines() << QStringLiteral("Délai dépassé - port 22");
}

void AccountTesterTest::error_text_comes_from_the_log()
{
    QFETCH(QStringList, log);
    QFETCH(QString, expected);
    // TestErrorText works from the log lines alone.
    QCOMPARE(TestErrorText(log), expected);
}

void AccountTesterTest::a_test_goes_through_each_proxy_data()
{
    // With no peers the data function adds no rows.
    if (!peers_)
        QSKIP("no peers");
    const TTestServers &servers = peers_->Servers();
    QTest::addColumn<TProxyPort>("proxy");
    QTest::addColumn<std::string>("sftpPassword");
    QTest::addColumn<std::string>("proxyPassword");
    QTest::addColumn<bool>("passes");
    // The account password is wrong only in the last row; the proxy password is wrong in two rows
    // and empty where the proxy asks for none.
    QTest::newRow("direct") << TProxyPort::None << servers.password << std::string() << true;
    QTest::newRow("SOCKS 4") << TProxyPort::Socks4 << servers.password << std::string() << true;
    QTest::newRow("SOCKS 5") << TProxyPort::Socks << servers.password << std::string() << true;
    QTest::newRow("SOCKS 5 with user") << TProxyPort::SocksAuth << servers.password << servers.password << true;
    QTest::newRow("web proxy") << TProxyPort::Http << servers.password << std::string() << true;
    QTest::newRow("web proxy with Basic") << TProxyPort::HttpAuth << servers.password << servers.password << true;
    QTest::newRow("wrong SOCKS 5 password") << TProxyPort::SocksAuth << servers.password
                                            << std::string("Socks-Faux-3307") << false;
    QTest::newRow("wrong web proxy password") << TProxyPort::HttpAuth << servers.password
                                              << std::string("Web-Faux-4418") << false;
    QTest::newRow("wrong account password") << TProxyPort::None << std::string("Compte-Faux-5529") << std::string()
                                            << false;
}

void AccountTesterTest::a_test_goes_through_each_proxy()
{
    QFETCH(TProxyPort, proxy);
    QFETCH(std::string, sftpPassword);
    QFETCH(std::string, proxyPassword);
    QFETCH(bool, passes);
    const TTestServers &servers = peers_->Servers();
    TRealDialog real(servers, proxy, proxyPassword);
    // Login, account password and PIN are typed; spSkinButton8 starts the test, and AnswerLoopback
    // answers its lookup inside the click.
    real.dialog->findChild<QLineEdit *>(QStringLiteral("loginEdit"))->setText(QString::fromStdString(servers.user));
    real.dialog->findChild<QLineEdit *>(QStringLiteral("mdpEdit"))->setText(QString::fromStdString(sftpPassword));
    real.dialog->findChild<QLineEdit *>(QStringLiteral("pinEdit"))->setText(QStringLiteral("1234"));
    real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButton8"))->click();
    // QTRY_VERIFY_WITH_TIMEOUT keeps the event loop running until the tester's result has come
    // back from its thread.
    QTRY_VERIFY_WITH_TIMEOUT(real.ended == 1, kAnswerWaitMs);

    // One box per test, passed or failed.
    QCOMPARE(real.user.asked.size(), std::size_t{1});
    const QString text = real.user.asked.front().text;
    // Ajouter is enabled exactly when the test passed.
    QCOMPARE(real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButtonAjouter"))->isEnabled(), passes);
    if (passes) {
        QCOMPARE(text, Message("strsTestConnectionOK"));
        return;
    }
    QCOMPARE(real.user.asked.front().kind, TMessageKind::Error);
    QVERIFY2(text.startsWith(Message("strsTestConnectionEchec") + QStringLiteral("\r\n")), qPrintable(text));
    // The reason follows the failure header and the two characters CR LF.
    const QString why = text.mid(Message("strsTestConnectionEchec").size() + 2);
    QVERIFY2(!why.isEmpty(), "the box says why");
    // Only the server's refusal is reported as a wrong password.
    QCOMPARE(why == Messages()->strsMotDePasseInvalide, sftpPassword != servers.password);
    // No password shows in the box nor in the log the test left for the log window.
    const QStringList lines = real.dialog->InfoWindows().Log().Lines();
    QVERIFY(!lines.isEmpty());
    // Each secret is looked for in the box and in every log line.
    for (const std::string &secret : {servers.password, sftpPassword, proxyPassword}) {
        // An empty string is contained in every string, so the empty proxy passwords are skipped.
        if (secret.empty())
            continue;
        QVERIFY(!text.contains(QString::fromStdString(secret)));
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QString::fromStdString(secret)), qPrintable(line));
    }
}

void AccountTesterTest::closing_the_dialog_mid_test_drops_the_result()
{
    const TTestServers &servers = peers_->Servers();
    TRealDialog real(servers, TProxyPort::None, {});
    // No PIN is typed; the test starts without one.
    real.dialog->findChild<QLineEdit *>(QStringLiteral("loginEdit"))->setText(QString::fromStdString(servers.user));
    real.dialog->findChild<QLineEdit *>(QStringLiteral("mdpEdit"))->setText(QString::fromStdString(servers.password));
    real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButton8"))->click();
    // The test's answer can only come through the event loop, after this.
    real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButton2"))->click();
    QVERIFY(!real.dialog->isVisible());
    // The tester still ends on its thread, but its result reaches a closed dialog and asks
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(real.ended == 1, kAnswerWaitMs);
    QVERIFY(real.user.asked.empty());
    QVERIFY(!real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButtonAjouter"))->isEnabled());
}

void AccountTesterTest::settings_test_goes_through_each_proxy_data()
{
    if (!peers_)
        QSKIP("no peers");
    const TTestServers &servers = peers_->Servers();
    QTest::addColumn<TProxyPort>("proxy");
    QTest::addColumn<std::string>("proxyPassword");
    QTest::addColumn<bool>("passes");
    // No wrong-account-password row here: PasswordEdit always gets the server's password.
    QTest::newRow("direct") << TProxyPort::None << std::string() << true;
    QTest::newRow("SOCKS 4") << TProxyPort::Socks4 << std::string() << true;
    QTest::newRow("SOCKS 5") << TProxyPort::Socks << std::string() << true;
    QTest::newRow("SOCKS 5 with user") << TProxyPort::SocksAuth << servers.password << true;
    QTest::newRow("web proxy") << TProxyPort::Http << std::string() << true;
    QTest::newRow("web proxy with Basic") << TProxyPort::HttpAuth << servers.password << true;
    QTest::newRow("wrong SOCKS 5 password") << TProxyPort::SocksAuth << std::string("Socks-Faux-7731") << false;
    QTest::newRow("wrong web proxy password") << TProxyPort::HttpAuth << std::string("Web-Faux-8842") << false;
}

void AccountTesterTest::settings_test_goes_through_each_proxy()
{
    QFETCH(TProxyPort, proxy);
    QFETCH(std::string, proxyPassword);
    QFETCH(bool, passes);
    const TTestServers &servers = peers_->Servers();
    TRealOptions real(servers, proxy, proxyPassword);
    // Cancel is the answer that shows the log window after a failed test.
    real.user.answer = QMessageBox::Cancel;
    TInfoWindows &windows = real.dialog->InfoWindows();
    // The server field is cleared, so the click runs the lookup first, answered at once by
    // AnswerLoopback, and then the test.
    real.dialog->findChild<QLineEdit *>(QStringLiteral("ServeurEdit"))->clear();
    real.dialog->findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(QString::fromStdString(servers.password));
    real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButton8"))->click();
    // The waiting window is up as soon as the click returns and is gone once the result has
    // arrived.
    QVERIFY(windows.Waiting().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(real.ended == 1, kAnswerWaitMs);
    QVERIFY(!windows.Waiting().isVisible());

    QCOMPARE(real.user.asked.size(), std::size_t{1});
    const auto &asked = real.user.asked.front();
    if (passes) {
        QCOMPARE(asked.text, Message("strsTestConnectionOK"));
        // A passed test adds nothing to the log window.
        QVERIFY(windows.Log().Lines().isEmpty());
        return;
    }
    QCOMPARE(asked.kind, TMessageKind::Error);
    // A failure asks with OK and Cancel; here Cancel is the button that shows the log.
    QCOMPARE(asked.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY2(asked.text.startsWith(Message("strsTestConnectionEchec") + QStringLiteral("\r\n")), qPrintable(asked.text));
    // Cancel showed the log window with the test's lines, none with a password.
    QVERIFY(windows.Log().isVisible());
    const QStringList lines = windows.Log().Lines();
    QVERIFY(!lines.isEmpty());
    // Every failing row has a non-empty proxy password and passing rows return earlier, so no
    // empty secret reaches contains().
    for (const std::string &secret : {servers.password, proxyPassword}) {
        QVERIFY(!asked.text.contains(QString::fromStdString(secret)));
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QString::fromStdString(secret)), qPrintable(line));
    }
}

void AccountTesterTest::closing_the_waiting_window_mid_test_drops_the_result()
{
    const TTestServers &servers = peers_->Servers();
    TRealOptions real(servers, TProxyPort::None, {});
    TInfoWindows &windows = real.dialog->InfoWindows();
    // A wrong password, so a result that was not dropped would be a failure with a box and log
    // lines.
    real.dialog->findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))->setText(QStringLiteral("Faux-Compte-5519"));
    real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButton8"))->click();
    // The test's answer can only come through the event loop, after this.
    windows.Waiting().close();
    // Closing the waiting window frees the test button at once, before the dropped result arrives.
    QVERIFY(real.dialog->findChild<QPushButton *>(QStringLiteral("spSkinButton8"))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(real.ended == 1, kAnswerWaitMs);
    // Neither the failure's box, nor its log, nor a lookup and second test.
    QVERIFY(real.user.asked.empty());
    QVERIFY(windows.Log().Lines().isEmpty());
    QCOMPARE(real.started, 1);
}


// The test hangs in the middle of its handshake with a server that never
// answers. Destroying the tester returns only once the test's thread is gone:
// what it held of the session's context (a token kept by the retry tick) has
// been released by then, and its result never arrives.
void AccountTesterTest::destroying_the_tester_mid_test_ends_its_thread()
{
    TSilentPort silent;
    TSessionSettings settings;
    settings.serverNaming = ServerNaming(QString());
    settings.port = silent.Port();
    // One attempt with no delay keeps the test to a single connection to the silent port.
    settings.attemptsMax = 1;
    settings.attemptsDelay = 0;
    // The known_hosts file sits in a temporary directory that is removed when the test ends.
    const QTemporaryDir local;
    const std::filesystem::path knownHosts = QFile::encodeName(local.filePath(QStringLiteral("known_hosts"))).data();
    // The token is shared by this local, the context factory and each context's retryTick;
    // heldByTest tells when all of them have let go.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> heldByTest = token;
    auto tester = std::make_unique<TAccountTester>(
        [settings, knownHosts, token] {
            TSessionContext context;
            context.settings = settings;
            context.knownHostsFile = knownHosts;
            context.retryTick = [token](const TStopSignal *) {};
            return context;
        },
        [](const QString &key) { return key; });
    bool answered = false;
    // The callback sets answered only if a result is ever delivered.
    tester->Start({QStringLiteral("login"), QStringLiteral("127.0.0.1"), QStringLiteral("secret")},
                  [&answered](const TTestResult &) { answered = true; });
    // Dropping the local leaves only the copies held by the tester and its thread.
    token.reset();
    // Waits until the test's connection has reached the silent port, so the thread is in the
    // middle of its handshake.
    QVERIFY2(silent.CallerWaiting(kAnswerWaitMs), "the test reached the server");

    tester.reset();
    // Once reset returns, no copy of the token remains.
    QVERIFY(heldByTest.expired());
    // Delivers the posted events now, so a result queued by the thread would already have run the
    // callback.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!answered);
}

// QTEST_MAIN supplies main(); the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(AccountTesterTest)
#include "account_tester_test.moc"
