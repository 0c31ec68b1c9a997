// The main window's account commands: the first account asked for at a show
// without a PIN, "Ajouter un compte", the settings command and the main
// list kept in step with the settings dialog. The added account's
// connection test reaches the real sshd test peer; the lookup is the
// fixture's, naming the loopback server.
#include "answering_user.h"
#include "find_control.h"
#include "shell_fixture.h"

#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/form_sftp.h"

#include "catalogue/catalogue_tables.h"
#include "dead_port.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"
#include "dialogs/log_form.h"
#include "session/stoppable_threads.h"
#include "test_peers.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <unistd.h>

#include <atomic>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited state.
constexpr int kAnswerWaitMs = 60000;
const QString kNewLogin = QStringLiteral("nouveau@talvo.example");

QComboBox &MainList(const TFormSFTP &window)
{
    return *Find<QComboBox>(window, "comptes");
}

QComboBox &SettingsList(const TFormSFTP &window)
{
    return *Find<QComboBox>(window.OptionsDialog(), "comptes");
}

// The first wait between two connection attempts holds its thread until
// released and takes no stop: the stand-in for a name resolution, which no
// stop interrupts. Later waits pass at once.
struct THeldWait {
    void operator()()
    {
        if (!first.exchange(false))
            return;
        entered.release();
        release.acquire();
        left = true;
    }

    std::atomic<bool> first{true};
    QSemaphore entered;
    QSemaphore release;
    std::atomic<bool> left{false};
};

// Lets the held wait go when it goes out of scope.
struct TLetGo {
    ~TLetGo() { wait.release.release(); }
    THeldWait &wait;
};

QStringList Items(const QComboBox &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

QPoint InWindow(const QWidget &control)
{
    return control.mapTo(control.window(), control.rect().center());
}

// A click as the window system hands it to the button's window: a window
// that a modal dialog blocks passes it to none of its controls.
bool TakesClick(QPushButton &button)
{
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(button.window()->windowHandle(), Qt::LeftButton, {}, InWindow(button));
    return !clicked.isEmpty();
}

// Whether the same way reaches the button, without running its command:
// the press is released away from it.
bool TakesPress(QPushButton &button)
{
    QWindow &window = *button.window()->windowHandle();
    QTest::mousePress(&window, Qt::LeftButton, {}, InWindow(button));
    const bool down = button.isDown();
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(0, 0));
    return down;
}

} // namespace

class AccountWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (geteuid() == 0)
            peers_ = std::make_unique<TTestPeers>();
    }
    void cleanupTestCase() { peers_.reset(); }

    void firstShowWithoutPin_addsAndActivates();
    void firstShowWithoutPin_refusal_data();
    void firstShowWithoutPin_refusal();
    void minimisedStartWithoutPin_asksThenHides();
    void addAccount_joinsBothListsKeepsTheActive();
    void addAccountOpen_mainWindowButtonsTakeNoClick_data();
    void addAccountOpen_mainWindowButtonsTakeNoClick();
    void addAccountOpen_settingsDialogTakesNoClick();
    void addAccountAgain_whileOpen_bringsTheSameOpeningForward();
    void settingsAddAccount_standsAboveTheSettingsDialogThenGivesItBack_data();
    void settingsAddAccount_standsAboveTheSettingsDialogThenGivesItBack();
    void settingsTest_waitingWindowStandsAboveTheSettingsDialog();
    void addAccountTestFailed_logTakesClicksWhileTheDialogIsOpen();
    void addAccountTwice_oneAjouterAddsOnce_data();
    void addAccountTwice_oneAjouterAddsOnce();
    void settingsCommand_whileConnectedDisconnectsAndShowsTheDocuments();
    void settingsDelete_ofTheActiveAccountFollowsInTheMainList();
    void settingsTest_replacedWhileHeld_windowDoesNotWait();

private:
    // Fills the add-account dialog, passes its connection test with the test
    // server's account, then names the account `login` and accepts it: a
    // field edited after the test keeps "Ajouter" enabled.
    void AddThroughDialog(TFAddUser &dialog, const QString &login);
    void RequirePeers() const
    {
        if (!peers_)
            QSKIP("the test sshd needs root");
    }

    std::unique_ptr<TTestPeers> peers_;
};

void AccountWindowTest::AddThroughDialog(TFAddUser &dialog, const QString &login)
{
    const TTestServers &servers = peers_->Servers();
    QTRY_VERIFY(dialog.isVisible());
    Find<QLineEdit>(dialog, "loginEdit")->setText(QString::fromStdString(servers.user));
    Find<QLineEdit>(dialog, "mdpEdit")->setText(QString::fromStdString(servers.password));
    Find<QLineEdit>(dialog, "pinEdit")->setText(QStringLiteral("4321"));
    Find<QPushButton>(dialog, "spSkinButton8")->click();
    auto *add = Find<QPushButton>(dialog, "spSkinButtonAjouter");
    QTRY_VERIFY_WITH_TIMEOUT(add->isEnabled(), kAnswerWaitMs);
    Find<QLineEdit>(dialog, "loginEdit")->setText(login);
    add->click();
    QVERIFY(!dialog.isVisible());
}

void AccountWindowTest::firstShowWithoutPin_addsAndActivates()
{
    RequirePeers();
    TShellFixture fixture;
    fixture.UseServer(peers_->Servers());
    fixture.settings->Set_motdepassecryptage(QString());
    fixture.lookupFinds = QStringLiteral("127.0.0.1");
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    window.AddUserDialog().SetAskUser(user.Asker());
    window.show();
    QTRY_VERIFY(window.AddUserDialog().isVisible());
    QCOMPARE(MainList(window).count(), 0);

    AddThroughDialog(window.AddUserDialog(), kNewLogin);
    QCOMPARE(fixture.loginLookups, QStringList{QString::fromStdString(peers_->Servers().user)});
    const TXMLUsersType users = fixture.accounts->Get_Users();
    QCOMPARE(users.Count(), 3);
    const TXMLUserType added = users.Get_User(2);
    QCOMPARE(added.Get_nom(), kNewLogin);
    QCOMPARE(added.Get_login(), kNewLogin);
    QCOMPARE(added.Get_server(), QStringLiteral("127.0.0.1"));
    QCOMPARE(added.Get_motdepassecryptage(), QStringLiteral("4321"));
    QCOMPARE(fixture.accounts->Get_Active(), 2);
    QCOMPARE(fixture.activations, 1);
    QVERIFY(fixture.saves >= 1);
    QCOMPARE(Items(MainList(window)),
             (QStringList{QStringLiteral("Compte de test"), QStringLiteral("Second compte"), kNewLogin}));
    QCOMPARE(MainList(window).currentIndex(), 2);
    QCOMPARE(SettingsList(window).currentIndex(), 2);
}

void AccountWindowTest::firstShowWithoutPin_refusal_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("quitting confirmed") << QMessageBox::Ok << true;
    QTest::newRow("quitting cancelled") << QMessageBox::Cancel << false;
}

// The dialog asks before the program ends; a cancelled question keeps it open.
void AccountWindowTest::firstShowWithoutPin_refusal()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, ends);
    TShellFixture fixture;
    fixture.settings->Set_motdepassecryptage(QString());
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    user.answer = answer;
    window.AddUserDialog().SetAskUser(user.Asker());
    QSignalSpy ending(&window, &TFormSFTP::ProgramEnds);
    window.show();
    QTRY_VERIFY(window.AddUserDialog().isVisible());
    Find<QPushButton>(window.AddUserDialog(), "spSkinButton2")->click();
    QCOMPARE(user.Texts(), QStringList{SettingsWindowTable().Message(QStringLiteral("strsConfirmQuitter"),
                                                                     Language::Francais)});
    QCOMPARE(window.AddUserDialog().isVisible(), !ends);
    QCOMPARE(!ending.isEmpty(), ends);
    QCOMPARE(fixture.accounts->Get_Users().Count(), 2);
    QCOMPARE(fixture.saves, 0);
}

// "-min" hides the window at start, but the account is still asked for.
void AccountWindowTest::minimisedStartWithoutPin_asksThenHides()
{
    TShellFixture fixture;
    fixture.settings->Set_motdepassecryptage(QString());
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer"), QStringLiteral("-min")});
    window.show();
    QTRY_VERIFY(!window.Shown());
    QVERIFY(window.AddUserDialog().isVisible());
}

void AccountWindowTest::addAccount_joinsBothListsKeepsTheActive()
{
    RequirePeers();
    TShellFixture fixture;
    fixture.UseServer(peers_->Servers());
    fixture.lookupFinds = QStringLiteral("127.0.0.1");
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    window.AddUserDialog().SetAskUser(user.Asker());
    window.show();
    Find<QPushButton>(window, "spSkinButtonLabel3")->click();
    AddThroughDialog(window.AddUserDialog(), kNewLogin);

    QCOMPARE(fixture.accounts->Get_Users().Count(), 3);
    QCOMPARE(fixture.accounts->Get_Active(), 0);
    QCOMPARE(fixture.activations, 0);
    QCOMPARE(Items(MainList(window)).last(), kNewLogin);
    QCOMPARE(MainList(window).currentIndex(), 0);
    QCOMPARE(Items(SettingsList(window)).last(), kNewLogin);
    QCOMPARE(SettingsList(window).currentIndex(), 2);
    QVERIFY(!user.Texts().contains(SettingsWindowTable().Message(QStringLiteral("strsConfirmQuitter"),
                                                                  Language::Francais)));
}

void AccountWindowTest::addAccountOpen_mainWindowButtonsTakeNoClick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("firstAccount");
    for (const char *button : {"spSkinButton1", "spSkinButtonLabel3", "spSkinButton4"}) {
        QTest::addRow("%s, after \"Ajouter un compte\"", button) << button << false;
        QTest::addRow("%s, asked at a show without PIN", button) << button << true;
    }
}

// "Connexion", "Ajouter un compte" and "Quitter" take no click while the
// dialog is open, however it was opened; once it is gone, the same way
// reaches the button.
void AccountWindowTest::addAccountOpen_mainWindowButtonsTakeNoClick()
{
    QFETCH(QString, button);
    QFETCH(bool, firstAccount);
    TShellFixture fixture;
    if (firstAccount)
        fixture.settings->Set_motdepassecryptage(QString());
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!firstAccount)
        Find<QPushButton>(window, "spSkinButtonLabel3")->click();
    TFAddUser &dialog = window.AddUserDialog();
    QTRY_VERIFY(dialog.isVisible());

    auto *pressed = Find<QPushButton>(window, qPrintable(button));
    QVERIFY(!TakesClick(*pressed));
    QVERIFY(dialog.isVisible());

    dialog.hide();
    QVERIFY(TakesPress(*pressed));
}

// The settings dialog takes no click either: its "Ajouter" would answer the
// same opening once more.
void AccountWindowTest::addAccountOpen_settingsDialogTakesNoClick()
{
    TShellFixture fixture;
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    window.show();
    window.Menus().settings->trigger();
    TOptions &settings = window.OptionsDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    Find<QPushButton>(window, "spSkinButtonLabel3")->click();
    TFAddUser &dialog = window.AddUserDialog();
    QVERIFY(dialog.isVisible());

    auto *networkPanel = Find<QPushButton>(settings, "spSkinXFormButton3");
    QVERIFY(!TakesClick(*networkPanel));
    dialog.hide();
    QVERIFY(TakesPress(*networkPanel));
}

// Opened again while open, the dialog is not emptied: it comes forward as
// it is, restored if minimised, above the main window that it belongs to.
void AccountWindowTest::addAccountAgain_whileOpen_bringsTheSameOpeningForward()
{
    TShellFixture fixture;
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    window.show();
    auto *link = Find<QPushButton>(window, "spSkinButtonLabel3");
    link->click();
    TFAddUser &dialog = window.AddUserDialog();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowHandle()->transientParent(), window.windowHandle());
    Find<QLineEdit>(dialog, "loginEdit")->setText(kNewLogin);
    dialog.showMinimized();
    QVERIFY(dialog.isMinimized());

    link->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isMinimized());
    QCOMPARE(Find<QLineEdit>(dialog, "loginEdit")->text(), kNewLogin);
}

void AccountWindowTest::settingsAddAccount_standsAboveTheSettingsDialogThenGivesItBack_data()
{
    QTest::addColumn<bool>("adds");
    QTest::newRow("Annuler") << false;
    QTest::newRow("Ajouter") << true;
}

// "Ajouter un compte" of the settings dialog: the add-account dialog stands
// above the settings dialog, which stands above the main window; once it
// closes, the settings dialog is the active window again, the new login
// selected when one was added.
void AccountWindowTest::settingsAddAccount_standsAboveTheSettingsDialogThenGivesItBack()
{
    QFETCH(bool, adds);
    if (adds)
        RequirePeers();
    TShellFixture fixture;
    if (adds) {
        fixture.UseServer(peers_->Servers());
        fixture.lookupFinds = QStringLiteral("127.0.0.1");
    }
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    TFAddUser &dialog = window.AddUserDialog();
    dialog.SetAskUser(user.Asker());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Menus().settings->trigger();
    TOptions &settings = window.OptionsDialog();
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    QCOMPARE(settings.windowHandle()->transientParent(), window.windowHandle());

    // The settings dialog waits for the answer: the user acts meanwhile.
    QWindow *standsAbove = nullptr;
    bool wasActive = false;
    QTimer::singleShot(0, &dialog, [&] {
        standsAbove = dialog.windowHandle()->transientParent();
        wasActive = QTest::qWaitForWindowActive(&dialog);
        if (adds)
            AddThroughDialog(dialog, kNewLogin);
        if (dialog.isVisible())
            Find<QPushButton>(dialog, "spSkinButton2")->click();
    });
    Find<QPushButton>(settings, "spSkinButtonLabel3")->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(wasActive);
    QCOMPARE(standsAbove, settings.windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), &settings);
    QCOMPARE(SettingsList(window).currentText(), adds ? kNewLogin : QStringLiteral("Compte de test"));
    QCOMPARE(fixture.accounts->Get_Users().Count(), adds ? 3 : 2);
}

// The settings dialog's own test: the waiting window stands above it, and
// the dialog is active again once the test has ended.
void AccountWindowTest::settingsTest_waitingWindowStandsAboveTheSettingsDialog()
{
    TShellFixture fixture;
    const TDeadPort dead;
    fixture.settings->Set_Port(dead.Port());
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    TOptions &settings = window.OptionsDialog();
    settings.SetAskUser(user.Asker());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Menus().settings->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    auto *test = Find<QPushButton>(settings, "spSkinButton8");
    test->click();
    TFormEnCours &waiting = window.InfoWindows().Waiting();
    QVERIFY(waiting.isVisible());
    QCOMPARE(waiting.windowHandle()->transientParent(), settings.windowHandle());

    // The attempt fails on the dead port; the lookup finds nothing more.
    QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), kAnswerWaitMs);
    QVERIFY(!waiting.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &settings);
}

// A failed test in the add-account dialog, "Annuler" at the failure box: the
// log window stands above the dialog and takes a click on "Fermer" while the
// dialog, modal for the program, stays open; then the dialog is active again.
void AccountWindowTest::addAccountTestFailed_logTakesClicksWhileTheDialogIsOpen()
{
    TShellFixture fixture;
    const TDeadPort dead;
    fixture.settings->Set_Port(dead.Port());
    fixture.lookupFinds = QStringLiteral("127.0.0.1");
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    user.answer = QMessageBox::Cancel;
    TFAddUser &dialog = window.AddUserDialog();
    dialog.SetAskUser(user.Asker());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Find<QPushButton>(window, "spSkinButtonLabel3")->click();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Find<QLineEdit>(dialog, "loginEdit")->setText(kNewLogin);
    Find<QLineEdit>(dialog, "mdpEdit")->setText(QStringLiteral("mot de passe"));
    Find<QPushButton>(dialog, "spSkinButton8")->click();

    TFLog &log = window.InfoWindows().Log();
    QTRY_VERIFY_WITH_TIMEOUT(log.isVisible(), kAnswerWaitMs);
    QVERIFY(dialog.isVisible());
    QCOMPARE(log.windowHandle()->transientParent(), dialog.windowHandle());
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    QVERIFY(TakesClick(*Find<QPushButton>(log, "spSkinButton1")));
    QVERIFY(!log.isVisible());
    QVERIFY(dialog.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
}

void AccountWindowTest::addAccountTwice_oneAjouterAddsOnce_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("two commands") << false;
    QTest::newRow("a double click") << true;
}

void AccountWindowTest::addAccountTwice_oneAjouterAddsOnce()
{
    QFETCH(bool, doubleClick);
    RequirePeers();
    TShellFixture fixture;
    fixture.UseServer(peers_->Servers());
    fixture.lookupFinds = QStringLiteral("127.0.0.1");
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    window.AddUserDialog().SetAskUser(user.Asker());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *link = Find<QPushButton>(window, "spSkinButtonLabel3");
    if (doubleClick) {
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, InWindow(*link));
    } else {
        link->click();
        link->click();
    }
    AddThroughDialog(window.AddUserDialog(), kNewLogin);

    const TXMLUsersType users = fixture.accounts->Get_Users();
    QCOMPARE(users.Count(), 3);
    QCOMPARE(users.Get_User(2).Get_nom(), kNewLogin);
    QCOMPARE(fixture.saves, 1);
    QCOMPARE(Items(MainList(window)).count(kNewLogin), 1);
    QCOMPARE(Items(SettingsList(window)).count(kNewLogin), 1);
}

void AccountWindowTest::settingsCommand_whileConnectedDisconnectsAndShowsTheDocuments()
{
    RequirePeers();
    TShellFixture fixture;
    fixture.UseServer(peers_->Servers());
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    window.show();
    QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
    window.ConnectCommand();
    QVERIFY(tested.wait(kAnswerWaitMs));
    QVERIFY(window.Connected());

    QSignalSpy ended(&window, &TFormSFTP::WorkerEnded);
    window.Menus().settings->trigger();
    QVERIFY(window.OptionsDialog().isVisible());
    QVERIFY(ended.wait(kAnswerWaitMs));
    QVERIFY(!window.Connected());
    const TOptions &dialog = window.OptionsDialog();
    QCOMPARE(Items(SettingsList(window)), (QStringList{QStringLiteral("Compte de test"), QStringLiteral("Second compte")}));
    QCOMPARE(SettingsList(window).currentIndex(), 0);
    QCOMPARE(Find<QLineEdit>(dialog, "ServeurEdit")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(Find<QLineEdit>(dialog, "PasswordEdit")->text(), QStringLiteral("XXXXXXXX"));
    QCOMPARE(Find<QLineEdit>(dialog, "PassCrypt1")->text(), QStringLiteral("XXXXXXX"));
}

// Deleting the active account in the settings dialog removes it from the
// main list too, which then selects the account made active.
void AccountWindowTest::settingsDelete_ofTheActiveAccountFollowsInTheMainList()
{
    TShellFixture fixture;
    TXMLUserType third = fixture.accounts->Get_Users().Add();
    third.Set_nom(QStringLiteral("Troisième"));
    TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
    TAnsweringUser user;
    window.OptionsDialog().SetAskUser(user.Asker());
    window.show();
    window.Menus().settings->trigger();
    QCOMPARE(SettingsList(window).currentIndex(), 0);
    Find<QPushButton>(window.OptionsDialog(), "spSkinButtonLabel1")->click();

    QCOMPARE(Items(MainList(window)), (QStringList{QStringLiteral("Second compte"), QStringLiteral("Troisième")}));
    QCOMPARE(fixture.accounts->Get_Active(), 1);
    QCOMPARE(MainList(window).currentIndex(), 1);
    QCOMPARE(fixture.activations, 1);
}

// The user gives up a settings test whose thread sits where no stop reaches
// it, and tests again: the window goes on at once (waiting for the held
// thread would last the whole bound of the program's end), the held test
// ends on its own once let go, and its result is dropped.
void AccountWindowTest::settingsTest_replacedWhileHeld_windowDoesNotWait()
{
    TShellFixture fixture;
    const TDeadPort dead;
    fixture.settings->Set_Port(dead.Port());
    fixture.settings->Set_AttemptsMax(2);
    auto held = std::make_shared<THeldWait>();
    TShellEnvironment environment = fixture.Environment();
    environment.sessionContext = [base = environment.sessionContext, held] {
        TSessionContext context = base();
        context.retryTick = [held](const TStopSignal *) { (*held)(); };
        return context;
    };
    TFormSFTP window(std::move(environment), {QStringLiteral("explorer")});
    // Whatever ends the test, the held thread is let go before the window goes.
    const TLetGo letGo{*held};
    TOptions &dialog = window.OptionsDialog();
    TAnsweringUser user;
    dialog.SetAskUser(user.Asker());
    dialog.LoadSettings();
    dialog.show();
    auto *test = Find<QPushButton>(dialog, "spSkinButton8");
    test->click();
    QVERIFY2(held->entered.tryAcquire(1, kAnswerWaitMs), "the first test reached its wait");
    window.InfoWindows().Waiting().close();
    QVERIFY(test->isEnabled());

    QElapsedTimer clock;
    clock.start();
    test->click();
    QVERIFY2(clock.elapsed() < std::chrono::milliseconds(kThreadQuitWait).count(), "the window waited for the held test");
    // The second test fails on the dead port, looks up (no answer) and ends.
    QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), kAnswerWaitMs);

    held->release.release();
    QTRY_VERIFY_WITH_TIMEOUT(held->left.load(), kAnswerWaitMs);
    QCoreApplication::processEvents();
    QVERIFY(user.asked.empty());
}

QTEST_MAIN(AccountWindowTest)
#include "account_window_test.moc"
