// The main window's small windows: the about command from both menus, and
// the waiting window around the connection tests, which the user may close
// to abandon the connect command's test. No server: the tests reach a
// loopback port where nothing listens.
#include "answering_user.h"
#include "find_control.h"
#include "shell_fixture.h"

#include "dialogs/apropos_form.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/form_sftp.h"

#include "catalogue/global_messages.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWindow>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;

std::uint16_t ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const std::uint16_t port = probe.serverPort();
    probe.close();
    return port;
}

// Settings whose connection test fails without a server: the password is
// saved, and the port is one where nothing listens.
void AimAtClosedPort(TShellFixture &fixture)
{
    fixture.settings->Set_Port(ClosedPort());
    fixture.settings->Set_PWDSaved(true);
    fixture.settings->Set_motdepasseserveur(QStringLiteral("secret"));
}

// The windows whose command tests a connection behind the waiting window.
enum class TTestingWindow { Main, Settings, AddAccount };

// The user starts a connection test: "Connexion", or "Tester la connexion"
// of a dialog, opened first (and the add-account dialog filled in) when it
// is not open yet.
void StartTest(TFormSFTP &window, TTestingWindow testing)
{
    switch (testing) {
    case TTestingWindow::Main:
        Find<QPushButton>(window, "spSkinButton1")->click();
        return;
    case TTestingWindow::Settings:
        if (!window.OptionsDialog().isVisible())
            window.Menus().settings->trigger();
        Find<QPushButton>(window.OptionsDialog(), "spSkinButton8")->click();
        return;
    case TTestingWindow::AddAccount: {
        TFAddUser &dialog = window.AddUserDialog();
        if (!dialog.isVisible()) {
            Find<QPushButton>(window, "spSkinButtonLabel3")->click();
            Find<QLineEdit>(dialog, "loginEdit")->setText(QStringLiteral("nouveau@talvo.example"));
            Find<QLineEdit>(dialog, "mdpEdit")->setText(QStringLiteral("secret"));
        }
        Find<QPushButton>(dialog, "spSkinButton8")->click();
        return;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(TTestingWindow)

class InfoWindowsShellTest : public QObject {
    Q_OBJECT
private slots:
    void about_command_shows_the_about_box_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("help menu") << "Apropos1";
        QTest::newRow("notification menu") << "Aproposde1";
    }
    void about_command_shows_the_about_box()
    {
        QFETCH(QString, item);
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        TFormAPropos &about = window.InfoWindows().About();
        QVERIFY(!about.isVisible());
        window.findChild<QAction *>(item)->trigger();
        QVERIFY(about.isVisible());
        QVERIFY(!about.isModal());
        QCOMPARE(about.windowTitle(), QStringLiteral("A propos de..."));
        // It follows the language menu with the other windows.
        window.ChooseLanguage(Language::Anglais);
        QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(window.InfoWindows().Waiting().windowTitle(), QStringLiteral("Waiting"));
    }

    void waiting_window_shows_while_the_connection_is_tested()
    {
        TShellFixture fixture;
        AimAtClosedPort(fixture);
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        TFormEnCours &waiting = window.InfoWindows().Waiting();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        QVERIFY(waiting.isVisible());
        QVERIFY(waiting.Waiting());
        // Both attempts fail (the lookup between them finds nothing new).
        QVERIFY(tested.wait(kSignalWaitMs));
        QCOMPARE(tested.front().front().toBool(), false);
        QVERIFY(!waiting.isVisible());
        QCOMPARE(fixture.lookups, 1);
    }

    // Closing the waiting window drops the test: no message, no lookup, and
    // the connect command starts a new test.
    void closing_the_waiting_window_abandons_the_test()
    {
        TShellFixture fixture;
        AimAtClosedPort(fixture);
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        TFormEnCours &waiting = window.InfoWindows().Waiting();
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        window.ConnectCommand();
        // The attempt's answer can only come through the event loop, after this.
        waiting.close();
        QVERIFY(!waiting.isVisible());

        window.ConnectCommand();
        QVERIFY(waiting.isVisible());
        QVERIFY(tested.wait(kSignalWaitMs));
        // Only the second test ended, and only its lookup ran.
        QCOMPARE(tested.count(), 1);
        QCOMPARE(fixture.lookups, 1);
        QVERIFY(!window.Connected());
        QCOMPARE(OpenBoxes(window).count(Messages()->strsMotDePasseInvalide), 1);
    }

    void minimised_waiting_window_shows_normal_at_the_next_test_data()
    {
        QTest::addColumn<TTestingWindow>("testing");
        QTest::newRow("Connexion") << TTestingWindow::Main;
        QTest::newRow("Tester la connexion, Paramètres") << TTestingWindow::Settings;
        QTest::newRow("Tester la connexion, Ajouter un compte") << TTestingWindow::AddAccount;
    }

    // The user minimises the waiting window and the test ends meanwhile: the
    // next test shows it in its normal state, as shown minimised the desktop
    // would take the program's windows down with it, and no click could
    // reach them past that modal window.
    void minimised_waiting_window_shows_normal_at_the_next_test()
    {
        QFETCH(TTestingWindow, testing);
        TShellFixture fixture;
        AimAtClosedPort(fixture);
        fixture.lookupFinds = QStringLiteral("127.0.0.1");
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        TAnsweringUser user;
        user.answer = QMessageBox::Cancel; // no log window after a failure
        window.OptionsDialog().SetAskUser(user.Asker());
        window.AddUserDialog().SetAskUser(user.Asker());
        window.show();
        TFormEnCours &waiting = window.InfoWindows().Waiting();

        StartTest(window, testing);
        QTRY_VERIFY(waiting.isVisible());
        waiting.setWindowState(waiting.windowState() | Qt::WindowMinimized);
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.isVisible(), kSignalWaitMs);

        StartTest(window, testing);
        QTRY_VERIFY(waiting.isVisible());
        QVERIFY(!waiting.isMinimized());
        QVERIFY(!(waiting.windowHandle()->windowStates() & Qt::WindowMinimized));
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.isVisible(), kSignalWaitMs);
    }
};

QTEST_MAIN(InfoWindowsShellTest)
#include "info_windows_shell_test.moc"
