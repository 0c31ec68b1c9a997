// The connect command against the real sshd test peer: the connection test,
// the server lookup after a failed first test, the worker started with the
// window's bridge listing the home folder, and the way back to the
// disconnected state.
#include "shell_fixture.h"

#include "dialogs/busy_gauge.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"
#include "shell/form_sftp.h"
#include "shell/password_form.h"

#include "catalogue/global_messages.h"
#include "fake_service_web.h"
#include "lookup/server_lookup.h"
#include "session/stoppable_threads.h"
#include "test_authority.h"
#include "test_peers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;

// The completion step of the browsing view reduced to what this test needs:
// after the home folder is known, list it, and keep the listing.
struct TListingRecorder {
    TFormSFTP &window;
    QString folder;
    QStringList names;
    int listings = 0;

    void JobDone(const TJobDone &done)
    {
        if (done.LastJob == jobGetCurrentDir) {
            window.Browser()->StartJob(TJobRequest{jobList, {}, {}, {}});
            return;
        }
        if (done.LastJob != jobList)
            return;
        folder = done.CurrentDir;
        names.clear();
        for (const TElSftpFileInfo &entry : done.Entries)
            names << QString::fromStdString(entry.Name);
        ++listings;
    }
};

} // namespace

class ConnectTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        peers_ = TShellFixture::StartServers();
        if (!peers_)
            QSKIP("the test sshd needs root");
    }

    void cleanupTestCase() { peers_.reset(); }

    void init()
    {
        fixture_ = std::make_unique<TShellFixture>();
        fixture_->UseServer(peers_->Servers());
    }

    void savedPassword_connectsListsAndDisconnects()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        TListingRecorder recorder{window, {}, {}, 0};
        window.SetViewHooks({[&recorder](const TJobDone &done) { recorder.JobDone(done); }, {}, {}, {}, {}, {}});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.at(0).at(0).toBool(), true);
        QCOMPARE(fixture_->lookups, 0);
        QVERIFY(window.Connected());
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("spSkinButton1"))->text(),
                 QStringLiteral("Déconnexion"));
        QVERIFY(window.BusyGauge().Enabled());

        QTRY_VERIFY_WITH_TIMEOUT(recorder.listings == 1, kSignalWaitMs);
        QCOMPARE(recorder.folder, QStringLiteral("/"));
        QVERIFY2(recorder.names.contains(QStringLiteral("votrecompte")), qPrintable(recorder.names.join(u',')));
        QVERIFY(window.Menus().deleteItem->isEnabled());

        QSignalSpy ended(&window, &TFormSFTP::WorkerEnded);
        window.ConnectCommand(); // the disconnect branch
        QVERIFY(ended.wait(kSignalWaitMs));
        QVERIFY(!window.Connected());
        QVERIFY(!window.Browser());
        QVERIFY(!window.BusyGauge().Enabled());
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("spSkinButton1"))->text(),
                 QStringLiteral("Connexion"));
        QVERIFY(!window.Menus().deleteItem->isEnabled());
        QVERIFY(OpenBoxes(window).isEmpty());
    }

    // Connected stays until the old worker ended: the switch leaves the
    // window disconnected with the new account active.
    void accountSwitch_whileConnectedDisconnects()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(tested.wait(kSignalWaitMs));
        QVERIFY(window.Connected());
        QSignalSpy ended(&window, &TFormSFTP::WorkerEnded);
        auto *accounts = window.findChild<QComboBox *>(QStringLiteral("comptes"));
        accounts->setCurrentIndex(1);
        emit accounts->activated(1);
        QVERIFY(ended.wait(kSignalWaitMs));
        QVERIFY(!window.Connected());
        QCOMPARE(fixture_->accounts->Get_Active(), 1);
        QCOMPARE(fixture_->activations, 1);
        QCOMPARE(tested.size(), 1); // no second connection
    }

    // A first test that fails asks the service once, then tries once more
    // with the server the lookup stored.
    void wrongServer_oneLookupThenConnected()
    {
        fixture_->settings->Set_server(QStringLiteral("127.0.0.2"));
        fixture_->lookupFinds = QStringLiteral("127.0.0.1");
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.at(0).at(0).toBool(), true);
        QCOMPARE(fixture_->lookups, 1);
        QCOMPARE(fixture_->settings->Get_AttemptsMax(), 3);
        QVERIFY(window.Connected());
    }

    // The same through the real lookup and the fake web interface: one
    // post, whose reply names the loopback server, then connected.
    void wrongServer_realLookupAnswersThenConnected()
    {
        const TestAuthority authority(QStringLiteral("talvo test CA"));
        FakeServiceWeb service(authority.IssueServerIdentity());
        service.SetPostAnswer({200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<reponse><serveur>127.0.0.1</serveur><etat>AC</etat></reponse>\n"});
        fixture_->settings->Set_server(QStringLiteral("127.0.0.2"));
        TShellEnvironment environment = fixture_->Environment();
        auto running = std::make_shared<std::unique_ptr<ServerLookup>>();
        environment.lookupServer = [this, running, &service, &authority](auto done) {
            *running = std::make_unique<ServerLookup>(ServiceEndpoint{service.WebRoot(), QStringLiteral("TESTKEY1")},
                                                      WebClientOptions{{authority.Certificate()}},
                                                      fixture_->settings, fixture_->accounts);
            (*running)->Start(std::move(done));
        };
        TFormSFTP window(std::move(environment), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.at(0).at(0).toBool(), true);
        const auto posts = std::count_if(service.Requests().begin(), service.Requests().end(),
                                         [](const FakeServiceWeb::Request &request) { return request.method == "POST"; });
        QCOMPARE(int(posts), 1);
        QCOMPARE(fixture_->settings->Get_server(), QStringLiteral("127.0.0.1"));
        // Two attempts, then the worker's session and the account panel's readings.
        QCOMPARE(fixture_->sessions, 4);
        QVERIFY(window.Connected());
    }

    void wrongPassword_twoTestsThenInvalid()
    {
        fixture_->settings->Set_motdepasseserveur(QStringLiteral("not the password"));
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.at(0).at(0).toBool(), false);
        QCOMPARE(fixture_->lookups, 1);
        QCOMPARE(fixture_->sessions, 2);
        QCOMPARE(fixture_->settings->Get_AttemptsMax(), 3);
        QVERIFY(!window.Connected());
        QVERIFY(!window.Browser());
        QCOMPARE(OpenBoxes(window), QStringList{QStringLiteral("Mot de passe invalide!")});
    }

    // Typed password with "remember" ticked: stored in the settings and in
    // the accounts of that login once the test succeeded; another login's
    // account keeps its own.
    void typedPassword_rememberedAfterSuccess()
    {
        fixture_->settings->Set_PWDSaved(false);
        fixture_->settings->Set_motdepasseserveur(QString());
        TXMLUserType other = fixture_->accounts->Get_Users().Add();
        other.Set_login(QStringLiteral("other@talvo.example"));
        other.Set_motdepasseserveur(QStringLiteral("other's"));
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QWidget &form = window.PasswordForm();
        QVERIFY(form.isVisible());
        form.findChild<QLineEdit *>(QStringLiteral("password"))
            ->setText(QString::fromStdString(peers_->Servers().password));
        form.findChild<QCheckBox *>(QStringLiteral("pwdsaved"))->setChecked(true);
        form.findChild<QPushButton *>(QStringLiteral("spSkinButton1"))->click();
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.at(0).at(0).toBool(), true);
        const TXMLUserType account = fixture_->accounts->Get_Users().Get_User(0);
        QCOMPARE(account.Get_motdepasseserveur(), QString::fromStdString(peers_->Servers().password));
        QVERIFY(account.Get_PWDSaved());
        QCOMPARE(other.Get_motdepasseserveur(), QStringLiteral("other's"));
        QVERIFY(!other.Get_PWDSaved());
        QCOMPARE(fixture_->saves, 1);
    }

    // The notification menu's "Quitter" saves the accounts and has the
    // worker stopped before the program is told to end.
    void quitWhileConnected_savesAndStopsTheWorker()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(tested.wait(kSignalWaitMs));
        QVERIFY(window.Connected());
        QSignalSpy ending(&window, &TFormSFTP::ProgramEnds);
        window.Menus().notificationQuit->trigger();
        QCOMPARE(ending.size(), 1);
        QCOMPARE(fixture_->saves, 1);
        QVERIFY(window.Browser()->isFinished());
    }

    // The user gives up a connection test whose attempt sits where no stop
    // reaches it (reading a known-hosts file that is a pipe, the stand-in for
    // a name resolution), and connects again: the window drops the abandoned
    // test at once instead of waiting for its attempt up to the program's
    // bound, and the new test connects once the pipe lets the old one go.
    void abandonedTest_windowDoesNotWaitForItsAttempt()
    {
        const QByteArray hosts = QFile::encodeName(fixture_->folder.path() + QStringLiteral("/known_hosts"));
        QVERIFY(mkfifo(hosts.constData(), 0600) == 0);
        QSemaphore reading;
        QSemaphore letGo;
        std::thread writer([&] {
            const int pipe = open(hosts.constData(), O_WRONLY); // returns once the attempt opened it
            reading.release();
            letGo.acquire();
            close(pipe);
        });
        // Whatever ends the test, the writer is let go: a reader of our own
        // unblocks its open when the attempt never came.
        struct TLetGo {
            ~TLetGo()
            {
                const int reader = open(hosts.constData(), O_RDONLY | O_NONBLOCK);
                letGo.release();
                writer.join();
                if (reader >= 0)
                    close(reader);
            }
            const QByteArray &hosts;
            QSemaphore &letGo;
            std::thread &writer;
        } const release{hosts, letGo, writer};

        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY2(reading.tryAcquire(1, kSignalWaitMs), "the attempt reached the known hosts");
        window.InfoWindows().Waiting().close();

        QElapsedTimer clock;
        clock.start();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.ConnectCommand();
        QVERIFY2(clock.elapsed() < std::chrono::milliseconds(kThreadQuitWait).count(),
                 "the window waited for the abandoned attempt");

        letGo.release();
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.size(), 1);
        QCOMPARE(tested.at(0).at(0).toBool(), true);
        QVERIFY(window.Connected());
    }

private:
    std::unique_ptr<TTestPeers> peers_;
    std::unique_ptr<TShellFixture> fixture_;
};

QTEST_MAIN(ConnectTest)
#include "connect_test.moc"
