// The add-account dialog's rules, with the lookup and the connection test
// answered by the test when it chooses.
#include "options/add_user_dialog.h"
#include "options/options_tables.h"

#include "answering_user.h"
#include "table_coverage.h"
#include "shell_fixture.h"

#include "catalogue/catalogue_tables.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/info_windows.h"
#include "dialogs/log_form.h"
#include "translation/window_tables.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Lets LookupOutcome sit in a QtTest data column.
Q_DECLARE_METATYPE(talvo::LookupOutcome)

using namespace talvo;
using talvo::testing_support::TAnsweringUser;
using talvo::testing_support::TShellFixture;

namespace {

QString Message(const char *key)
{
    return MainTable().Message(QLatin1String(key), Language::Francais);
}

// A lookup reply that names the server with the given account state.
LookupOutcome Answered(const QString &server, const QString &state)
{
    LookupOutcome outcome;
    outcome.result = LookupResult::Answered;
    outcome.server = server;
    outcome.accountState = state;
    return outcome;
}

// A reply that names the server and says nothing of the account's state.
LookupOutcome AnsweredWithoutState(const QString &server)
{
    // Only the result and the server are set; the state keeps whatever the struct gives by
    // default.
    LookupOutcome outcome;
    outcome.result = LookupResult::Answered;
    outcome.server = server;
    return outcome;
}

// A failed lookup carrying the text the dialog is expected to show, which may be empty.
LookupOutcome Failed(LookupResult result, const QString &errorText)
{
    LookupOutcome outcome;
    outcome.result = result;
    outcome.errorText = errorText;
    return outcome;
}

// Each test builds its own harness: the fixture's documents, and a dialog whose lookup and test
// never answer by themselves; the test calls answerLookup and answerTest when it chooses.
struct TAddUserHarness {
    TAddUserHarness()
    {
        TAddUserServices services{
            fixture.accounts,
            [this](const QString &login, std::function<void(const LookupOutcome &)> done) {
                lookups << login;
                answerLookup = std::move(done);
            },
            [this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
                tests.push_back(request);
                answerTest = std::move(done);
            },
            [this] { return mainHasAccounts; },
            [this] { ++quits; },
            ServerNaming(QStringLiteral("exemple.fr"))};
        dialog = std::make_unique<TFAddUser>(std::move(services));
        dialog->SetAskUser(user.Asker());
        dialog->show();
    }

    // Widgets are found by object name; a wrong name gives null.
    QLineEdit *Edit(const char *name) const { return dialog->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *Button(const char *name) const { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
    QCheckBox *RememberPassword() const
    {
        return dialog->findChild<QCheckBox *>(QStringLiteral("pwdsavedchb"));
    }
    // Login, server, password and PIN.
    QStringList Entries() const
    {
        QStringList texts;
        // The order is login, server, password, PIN, matching the lists the tests compare with.
        for (const char *edit : {"loginEdit", "serveurEdit", "mdpEdit", "pinEdit"})
            texts << Edit(edit)->text();
        return texts;
    }
    TFormEnCours &Waiting() const { return dialog->InfoWindows().Waiting(); }
    TFLog &Log() const { return dialog->InfoWindows().Log(); }
    // The server field is not typed; the lookup fills it.
    void Type(const QString &login, const QString &password = QStringLiteral("mdp"),
              const QString &pin = QStringLiteral("1234")) const
    {
        Edit("loginEdit")->setText(login);
        Edit("mdpEdit")->setText(password);
        Edit("pinEdit")->setText(pin);
    }
    // Types an account and takes it through a passed lookup and test.
    void PassTest(const QString &login)
    {
        Type(login);
        Button("spSkinButton8")->click();
        // The lookup names srv12.exemple.fr with state AC; the test then passes with no reason and
        // no log lines.
        answerLookup(Answered(QStringLiteral("srv12.exemple.fr"), QStringLiteral("AC")));
        answerTest({true, {}, {}});
        // The OK box of the passed test is cleared, so later checks see only the boxes that
        // follow.
        user.asked.clear();
    }

    TShellFixture fixture;
    TAnsweringUser user;
    QStringList lookups;
    std::vector<TTestRequest> tests;
    std::function<void(const LookupOutcome &)> answerLookup;
    std::function<void(const TTestResult &)> answerTest;
    bool mainHasAccounts = true;
    int quits = 0;
    // Declared last so it is destroyed first, while the fields its services reach through this
    // still exist.
    std::unique_ptr<TFAddUser> dialog;
};

// Counts the spontaneous show events a widget receives: a restore from
// minimised sends one, an opening does not.
class TSpontaneousShows : public QObject {
public:
    explicit TSpontaneousShows(QWidget &widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only spontaneous Show events count, the ones the window system sends, as on a restore.
        if (event->type() == QEvent::Show && event->spontaneous())
            ++count;
        // Returning false lets every event go on to the widget.
        return false;
    }
};

} // namespace

class AddUserDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showing_starts_empty_with_ajouter_disabled();
    void a_restore_keeps_the_entries_and_the_test_data();
    void a_restore_keeps_the_entries_and_the_test();
    void empty_or_present_logins_send_no_request_data();
    void empty_or_present_logins_send_no_request();
    void a_passed_test_enables_ajouter_with_the_short_server();
    void a_reply_without_state_goes_on_to_the_test();
    void lookup_answers_that_stop_before_the_test_data();
    void lookup_answers_that_stop_before_the_test();
    void a_failed_test_says_why_and_keeps_ajouter_disabled_data();
    void a_failed_test_says_why_and_keeps_ajouter_disabled();
    void an_abandoned_test_is_dropped();
    void leaving_leaves_another_windows_wait_open();
    void closing_the_waiting_window_drops_the_test();
    void accepting_checks_the_fields_data();
    void accepting_checks_the_fields();
    void accepting_refuses_a_present_login_data();
    void accepting_refuses_a_present_login();
    void leaving_without_any_account_asks_to_quit();
    void its_table_fits_it();
};

void AddUserDialogTest::showing_starts_empty_with_ajouter_disabled()
{
    // A passed test first, so that the reopening has something to clear.
    TAddUserHarness harness;
    harness.PassTest(QStringLiteral("jean@exemple.fr"));
    QVERIFY(harness.Button("spSkinButtonAjouter")->isEnabled());
    // Hiding and showing is a new opening: four empty fields, Ajouter disabled, the server field
    // not editable and both secrets masked.
    harness.dialog->hide();
    harness.dialog->show();
    for (const char *edit : {"loginEdit", "serveurEdit", "mdpEdit", "pinEdit"})
        QVERIFY2(harness.Edit(edit)->text().isEmpty(), edit);
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());
    QVERIFY(!harness.Edit("serveurEdit")->isEnabled());
    QCOMPARE(harness.Edit("mdpEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(harness.Edit("pinEdit")->echoMode(), QLineEdit::Password);
}

void AddUserDialogTest::a_restore_keeps_the_entries_and_the_test_data()
{
    QTest::addColumn<bool>("testEndsBeforeMinimising");
    QTest::newRow("after a passed test") << true;
    QTest::newRow("while the test runs") << false;
}

// Minimised and restored, the dialog is the same opening: what was typed and
// the test's result stay. Only a new opening starts empty.
void AddUserDialogTest::a_restore_keeps_the_entries_and_the_test()
{
    QFETCH(bool, testEndsBeforeMinimising);
    TAddUserHarness harness;
    harness.Type(QStringLiteral("jean@exemple.fr"));
    // Remember-password is ticked, to check that a restore keeps it too.
    harness.RememberPassword()->setChecked(true);
    harness.Button("spSkinButton8")->click();
    harness.answerLookup(Answered(QStringLiteral("srv12.exemple.fr"), QStringLiteral("AC")));
    // In one row the test ends before minimising; in the other it ends only after the restore.
    if (testEndsBeforeMinimising)
        harness.answerTest({true, {}, {}});

    TSpontaneousShows shows(*harness.dialog);
    harness.dialog->showMinimized();
    QVERIFY(harness.dialog->isMinimized());
    harness.dialog->showNormal();
    QVERIFY(!harness.dialog->isMinimized());
    QCOMPARE(shows.count, 1); // the path a restore by the window system takes
    // A result that arrives after the restore still counts, as the opening is the same.
    if (!testEndsBeforeMinimising)
        harness.answerTest({true, {}, {}});

    // The server shows srv12, the lookup's srv12.exemple.fr shortened by the harness's naming.
    const QStringList typed{QStringLiteral("jean@exemple.fr"), QStringLiteral("srv12"), QStringLiteral("mdp"),
                            QStringLiteral("1234")};
    QCOMPARE(harness.Entries(), typed);
    QVERIFY(harness.RememberPassword()->isChecked());
    QVERIFY(harness.Button("spSkinButtonAjouter")->isEnabled());
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsTestConnectionOK")});

    harness.Button("spSkinButton2")->click(); // the main window has accounts: it closes
    harness.dialog->show();
    // After leaving and reopening: four empty fields, the box unticked, Ajouter disabled.
    QCOMPARE(harness.Entries(), QStringList(4));
    QVERIFY(!harness.RememberPassword()->isChecked());
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());
}

void AddUserDialogTest::empty_or_present_logins_send_no_request_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("message");
    // Both stop before any lookup: an empty login, and the name of an account the fixture holds.
    QTest::newRow("empty") << "" << Message("strsLoginNonRenseigne");
    QTest::newRow("present") << "Second compte" << Message("strsLoginExisteDeja");
}

void AddUserDialogTest::empty_or_present_logins_send_no_request()
{
    QFETCH(QString, login);
    QFETCH(QString, message);
    TAddUserHarness harness;
    harness.Type(login);
    harness.Button("spSkinButton8")->click();
    QCOMPARE(harness.user.Texts(), QStringList{message});
    // No lookup was asked for.
    QVERIFY(harness.lookups.isEmpty());
}

void AddUserDialogTest::a_passed_test_enables_ajouter_with_the_short_server()
{
    TAddUserHarness harness;
    harness.Type(QStringLiteral("second compte")); // case differs from a present name: accepted
    harness.Button("spSkinButton8")->click();
    // The lookup is asked for with the login as typed.
    QCOMPARE(harness.lookups, QStringList{QStringLiteral("second compte")});
    harness.answerLookup(Answered(QStringLiteral("srv12.exemple.fr"), QStringLiteral("AC")));
    // The short server fills the field and is the one the test request carries.
    QCOMPARE(harness.Edit("serveurEdit")->text(), QStringLiteral("srv12"));
    QCOMPARE(harness.tests.size(), std::size_t{1});
    QCOMPARE(harness.tests.front().server, QStringLiteral("srv12"));
    QCOMPARE(harness.tests.front().login, QStringLiteral("second compte"));
    QCOMPARE(harness.tests.front().password, QStringLiteral("mdp"));
    // Ajouter waits for the test's result.
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());

    harness.answerTest({true, {}, {}});
    QVERIFY(harness.Button("spSkinButtonAjouter")->isEnabled());
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsTestConnectionOK")});
    // A passed test is reported in an Information box.
    QCOMPARE(harness.user.asked.front().kind, TMessageKind::Information);
    // The lookup's server went into the dialog only.
    QCOMPARE(harness.fixture.settings->Get_server(), QStringLiteral("127.0.0.1"));
}

// The account is taken as active until a reply says otherwise.
void AddUserDialogTest::a_reply_without_state_goes_on_to_the_test()
{
    TAddUserHarness harness;
    harness.Type(QStringLiteral("jean@exemple.fr"));
    harness.Button("spSkinButton8")->click();
    // No box, and the test starts with the shortened server.
    harness.answerLookup(AnsweredWithoutState(QStringLiteral("srv12.exemple.fr")));
    QVERIFY(harness.user.asked.empty());
    QCOMPARE(harness.tests.size(), std::size_t{1});
    QCOMPARE(harness.tests.front().server, QStringLiteral("srv12"));
}

void AddUserDialogTest::lookup_answers_that_stop_before_the_test_data()
{
    QTest::addColumn<LookupOutcome>("outcome");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("bad key") << Failed(LookupResult::BadKey, Message("strsBadKey"))
                             << QStringList{Message("strsBadKey")};
    QTest::newRow("bad login") << Failed(LookupResult::BadLogin, Message("strsBadLogin"))
                               << QStringList{Message("strsBadLogin")};
    QTest::newRow("comment") << Failed(LookupResult::ServiceError, QStringLiteral("Service en maintenance"))
                             << QStringList{QStringLiteral("Service en maintenance")};
    // No reply, or none in time, stops without a box.
    QTest::newRow("no reply") << Failed(LookupResult::NoReply, QString()) << QStringList{};
    QTest::newRow("no reply in time") << Failed(LookupResult::TimedOut, QString()) << QStringList{};
    // An empty state or a missing server also stops without a box, while state SU shows the
    // inactive-account text.
    QTest::newRow("state without text") << Answered(QStringLiteral("srv12"), QString()) << QStringList{};
    QTest::newRow("inactive") << Answered(QStringLiteral("srv12"), QStringLiteral("SU"))
                              << QStringList{Message("strsCompteInactif")};
    QTest::newRow("no server") << Answered(QString(), QStringLiteral("AC")) << QStringList{};
}

void AddUserDialogTest::lookup_answers_that_stop_before_the_test()
{
    QFETCH(LookupOutcome, outcome);
    QFETCH(QStringList, messages);
    TAddUserHarness harness;
    harness.Type(QStringLiteral("jean@exemple.fr"));
    harness.Button("spSkinButton8")->click();
    harness.answerLookup(outcome);
    // Whatever the answer, no test starts, Ajouter stays disabled and the test button is free for
    // another try.
    QCOMPARE(harness.user.Texts(), messages);
    QVERIFY(harness.tests.empty());
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());
    QVERIFY(harness.Button("spSkinButton8")->isEnabled());
}

void AddUserDialogTest::a_failed_test_says_why_and_keeps_ajouter_disabled_data()
{
    // The answer is stored as an int and cast back to the button in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("logShown");
    QTest::newRow("OK") << int(QMessageBox::Ok) << false;
    QTest::newRow("Cancel shows the log") << int(QMessageBox::Cancel) << true;
}

void AddUserDialogTest::a_failed_test_says_why_and_keeps_ajouter_disabled()
{
    QFETCH(int, answer);
    QFETCH(bool, logShown);
    TAddUserHarness harness;
    harness.user.answer = static_cast<QMessageBox::StandardButton>(answer);
    harness.Type(QStringLiteral("jean@exemple.fr"));
    harness.Button("spSkinButton8")->click();
    QVERIFY(!harness.Waiting().isVisible()); // not during the lookup
    harness.answerLookup(Answered(QStringLiteral("srv12"), QStringLiteral("AC")));
    // The waiting window shows only once the test has started.
    QVERIFY(harness.Waiting().isVisible());
    // The add-account dialog asks for a single attempt.
    QVERIFY(harness.tests.front().oneAttempt);
    // A failed result with its reason and one log line.
    harness.answerTest({false, Message("strsMotDePasseInvalide"), {QStringLiteral("ligne")}});
    QVERIFY(!harness.Waiting().isVisible());
    // The box text is the failure header, CR LF, then the result's reason.
    QCOMPARE(harness.user.Texts(),
             QStringList{Message("strsTestConnectionEchec") + QStringLiteral("\r\n") + Message("strsMotDePasseInvalide")});
    QCOMPARE(harness.user.asked.front().kind, TMessageKind::Error);
    QCOMPARE(harness.user.asked.front().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());
    // The log lines reach the log window in both rows; only Cancel shows it.
    QCOMPARE(harness.Log().Lines(), QStringList{QStringLiteral("ligne")});
    QCOMPARE(harness.Log().isVisible(), logShown);
}

void AddUserDialogTest::closing_the_waiting_window_drops_the_test()
{
    TAddUserHarness harness;
    harness.Type(QStringLiteral("jean@exemple.fr"));
    harness.Button("spSkinButton8")->click();
    harness.answerLookup(Answered(QStringLiteral("srv12"), QStringLiteral("AC")));
    // Closing the waiting window mid-test frees the test button at once, and the late result is
    // ignored: no box, Ajouter disabled.
    harness.Waiting().close();
    QVERIFY(harness.Button("spSkinButton8")->isEnabled());
    harness.answerTest({true, {}, {}});
    QVERIFY(harness.user.asked.empty());
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());
}

void AddUserDialogTest::an_abandoned_test_is_dropped()
{
    TAddUserHarness harness;
    harness.Type(QStringLiteral("jean@exemple.fr"));
    harness.Button("spSkinButton8")->click();
    harness.answerLookup(Answered(QStringLiteral("srv12"), QStringLiteral("AC")));
    harness.Button("spSkinButton2")->click(); // the main window has accounts: it closes
    QVERIFY(!harness.dialog->isVisible());
    // Leaving also closes the waiting window of its own test.
    QVERIFY(!harness.Waiting().isVisible());
    // Reopened before the late result arrives; that result belongs to the previous opening and is
    // dropped.
    harness.dialog->show();
    harness.answerTest({true, {}, {}});
    QVERIFY(harness.user.asked.empty());
    QVERIFY(!harness.Button("spSkinButtonAjouter")->isEnabled());
}

// The program's windows share one waiting window: leaving the dialog closes
// it only for a test of its own, not over the main window's test.
void AddUserDialogTest::leaving_leaves_another_windows_wait_open()
{
    TAddUserHarness harness;
    QWidget mainWindow;
    // The main window's wait is started on the shared window with a close action that does
    // nothing; mainWait is its handle.
    const auto mainWait = harness.Waiting().StartWaiting(mainWindow, mainWindow, [] {});
    harness.Button("spSkinButton2")->click();
    QVERIFY(!harness.dialog->isVisible());
    QVERIFY(harness.Waiting().isVisible());
    // Only its own handle ends the main window's wait.
    harness.Waiting().EndWaiting(mainWait);
    QVERIFY(!harness.Waiting().isVisible());
}

void AddUserDialogTest::accepting_checks_the_fields_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("message");
    QTest::newRow("valid") << "jean@exemple.fr" << "mdp" << "1234" << QString();
    // The login's shape is checked again on Ajouter: exactly one at sign.
    QTest::newRow("no at sign") << "jean.exemple.fr" << "mdp" << "1234" << Message("strsLoginInvalide");
    QTest::newRow("two at signs") << "jean@a@exemple.fr" << "mdp" << "1234" << Message("strsLoginInvalide");
    QTest::newRow("no password") << "jean@exemple.fr" << "" << "1234" << Message("strsChampsVides");
    QTest::newRow("no PIN") << "jean@exemple.fr" << "mdp" << "" << Message("strsChampsVides");
    // Both are stored sealed as Windows-1252 text.
    QTest::newRow("Windows-1252 letters") << "jean@exemple.fr" << "mot-été-€" << "1234ß" << QString();
    // A character outside Windows-1252 in either secret gives the unsupported-character text.
    QTest::newRow("password outside Windows-1252")
        << "jean@exemple.fr" << "пароль" << "1234" << UnsupportedCharacterText(Language::Francais);
    QTest::newRow("PIN outside Windows-1252")
        << "jean@exemple.fr" << "mdp" << "١٢٣٤" << UnsupportedCharacterText(Language::Francais);
}

void AddUserDialogTest::accepting_checks_the_fields()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, pin);
    QFETCH(QString, message);
    TAddUserHarness harness;
    // The test passes with the default password and PIN, which are then replaced, so Ajouter
    // checks the fields as they stand at its click.
    harness.PassTest(login);
    harness.Edit("mdpEdit")->setText(password);
    harness.Edit("pinEdit")->setText(pin);
    harness.Button("spSkinButtonAjouter")->click();
    if (message.isEmpty()) {
        QVERIFY(harness.user.asked.empty());
        // Accepted: result 1, the dialog hidden, and Account() carrying the short server and the
        // login.
        QCOMPARE(harness.dialog->result(), 1);
        QVERIFY(!harness.dialog->isVisible());
        QCOMPARE(harness.dialog->Account().server, QStringLiteral("srv12"));
        QCOMPARE(harness.dialog->Account().login, login);
    } else {
        QCOMPARE(harness.user.Texts(), QStringList{message});
        // Refused: the one box, and the dialog stays open.
        QVERIFY(harness.dialog->isVisible());
    }
}

void AddUserDialogTest::accepting_refuses_a_present_login_data()
{
    QTest::addColumn<QString>("tested");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<bool>("presentBeforeTheTest");
    QTest::addColumn<bool>("refused");
    // The present account is named "marie@exemple.fr".
    QTest::newRow("edited after the test") << "jean@exemple.fr" << "marie@exemple.fr" << true << true;
    QTest::newRow("added since the test") << "marie@exemple.fr" << "marie@exemple.fr" << false << true;
    // Case matters: a capital M makes another name, so this one is accepted.
    QTest::newRow("another letter case") << "jean@exemple.fr" << "Marie@exemple.fr" << true << false;
}

// The test refuses a login already in the list; "Ajouter" refuses it too,
// whatever happened since the test, and the dialog stays open.
void AddUserDialogTest::accepting_refuses_a_present_login()
{
    QFETCH(QString, tested);
    QFETCH(QString, accepted);
    QFETCH(bool, presentBeforeTheTest);
    QFETCH(bool, refused);
    TAddUserHarness harness;
    const auto addPresent = [&harness] {
        // Add() appends an account to the fixture's list, which is then named.
        harness.fixture.accounts->Get_Users().Add().Set_nom(QStringLiteral("marie@exemple.fr"));
    };
    if (presentBeforeTheTest)
        addPresent();
    harness.PassTest(tested);
    if (!presentBeforeTheTest)
        addPresent();
    // The login is changed after the test, just before Ajouter.
    harness.Edit("loginEdit")->setText(accepted);
    harness.Button("spSkinButtonAjouter")->click();
    if (refused) {
        QCOMPARE(harness.user.Texts(), QStringList{Message("strsLoginExisteDeja")});
        QCOMPARE(harness.user.asked.front().kind, TMessageKind::Error);
        QVERIFY(harness.dialog->isVisible());
        // Not accepted, so the result stays 0.
        QCOMPARE(harness.dialog->result(), 0);
    } else {
        QVERIFY(harness.user.asked.empty());
        QCOMPARE(harness.dialog->result(), 1);
    }
}

void AddUserDialogTest::leaving_without_any_account_asks_to_quit()
{
    TAddUserHarness harness;
    // The main window now reports no accounts, so leaving asks first.
    harness.mainHasAccounts = false;
    // The question comes from the settings window's table, not the main table.
    const QString question = SettingsWindowTable().Message(QStringLiteral("strsConfirmQuitter"), Language::Francais);

    harness.user.answer = QMessageBox::Cancel;
    // With Cancel the dialog stays open and the quit callback does not run.
    harness.Button("spSkinButton2")->click();
    QCOMPARE(harness.user.Texts(), QStringList{question});
    QCOMPARE(harness.user.asked.front().kind, TMessageKind::Warning);
    QVERIFY(harness.dialog->isVisible());
    QCOMPARE(harness.quits, 0);

    harness.user.answer = QMessageBox::Ok;
    harness.dialog->reject(); // Escape or the window's close
    // With OK as the answer, the quit callback runs once and the dialog closes.
    QCOMPARE(harness.quits, 1);
    QVERIFY(!harness.dialog->isVisible());
}

void AddUserDialogTest::its_table_fits_it()
{
    TAddUserHarness harness;
    // TableProblems lists what in the add-account table does not fit the dialog, one problem per
    // line in the failure message.
    const QStringList problems = testing_support::TableProblems(*harness.dialog, AddUserTable());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The title comes from that table in French.
    QCOMPARE(harness.dialog->windowTitle(), QStringLiteral("Ajout d'un nouveau compte"));
}

// QTEST_MAIN supplies main(); the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(AddUserDialogTest)
#include "add_user_dialog_test.moc"
