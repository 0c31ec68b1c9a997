// The first-run wizard's rules: its key filters and the default PIN, the
// lookup of a typed login against the fake web interface, the connection
// test and its waiting window, the sign-up form filling it, and what
// "Continuer" writes.
#include "fake_sign_up_page.h"
#include "firstrun_harness.h"
#include "table_coverage.h"

#include "firstrun/firstrun_tables.h"

#include "catalogue/global_messages.h"
#include "registry/registry_values.h"
#include "registry/secret_settings.h"
#include "translation/window_tables.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// This is the ceiling for the QTRY waits on the fake web interface.
constexpr int kAnswerWaitMs = 30000;
// EditPin1 must show this text before anything is typed, so the built-in default PIN that the
// harness hands in has to equal it.
constexpr char kDefaultPin[] = "61394";

// The literals hold UTF-8, so accented French texts are converted with fromUtf8 for comparison.
QString Text(const char *french)
{
    return QString::fromUtf8(french);
}

// Fills what "Continuer" needs; the server as a lookup would have.
void FillAccount(const TFirstRunHarness &harness)
{
    // The server is set directly, as a lookup would have set it, so the wizard has every field
    // that "Continuer" checks.
    harness.WizardField("EditServeur").setText(QStringLiteral("sftp3"));
    harness.WizardField("EditLogin").setText(QStringLiteral("12345@7"));
    harness.WizardField("EditPassword").setText(QStringLiteral("motdepasse1"));
}

} // namespace

class FirstRunFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UpdateStrings(Language::Francais); }

    void the_table_fits_and_the_names_are_filled_in()
    {
        TFirstRunHarness harness;
        // TableProblems returns an empty list only when the first-run table fits the wizard's
        // widgets.
        QCOMPARE(TableProblems(*harness.wizard, FirstRunTable()), QStringList{});
        QCOMPARE(harness.wizard->windowTitle(), QStringLiteral("talvo Explorer"));
        QCOMPARE(harness.wizard->findChild<QGroupBox *>(QStringLiteral("GroupCompte"))->title(),
                 Text("Configuration de votre compte talvo :"));
        QCOMPARE(harness.wizard->findChild<QLabel *>(QStringLiteral("LabelBienvenue"))->text(),
                 Text("Bienvenue sur talvo Explorer 4.9.9.7 !"));
        // isVisibleTo checks before the wizard is shown: the server field and CheckBox1 are hidden
        // from the start.
        QVERIFY(!harness.WizardField("EditServeur").isVisibleTo(harness.wizard.get()));
        QVERIFY(!harness.wizard->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isVisibleTo(harness.wizard.get()));
    }

    // The widest row is not the sign-up one, so its button does not sit on
    // the window's edge as the bottom buttons do.
    void the_sign_up_button_keeps_a_margin()
    {
        TFirstRunHarness harness;
        harness.wizard->show();
        const auto rightEdge = [&harness](const char *name) {
            const auto *button = harness.wizard->findChild<QPushButton *>(QLatin1String(name));
            // The top-right corner is mapped into wizard coordinates, so the two buttons are
            // compared on the same axis.
            return button->mapTo(harness.wizard.get(), button->rect().topRight()).x();
        };
        // QTRY waits for the layout to settle after show.
        QTRY_VERIFY(rightEdge("ButtonInscription") < rightEdge("ButtonContinuer"));
    }

    // Each row gives a field, the text typed key by key, and what remains. For example, the login
    // "a1/B:2@ z.9" keeps "1/:2@9": the letters, the space and the dot are dropped.
    void the_fields_take_only_their_keys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("login: digits, / : @, no letter")
            << QStringLiteral("EditLogin") << QStringLiteral("a1/B:2@ z.9") << QStringLiteral("1/:2@9");
        QTest::newRow("password: letters and digits") << QStringLiteral("EditPassword") << QStringLiteral("a1 B-2_c")
                                                      << QStringLiteral("a1B2c");
        QTest::newRow("reminder: and the space") << QStringLiteral("EditPenseBete") << QStringLiteral("mon chat, 12!")
                                                 << QStringLiteral("mon chat 12");
    }
    void the_fields_take_only_their_keys()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TFirstRunHarness harness;
        harness.wizard->show();
        QLineEdit &edit = harness.WizardField(field.toLatin1().constData());
        // keyClicks sends one key event per character, so each character goes through the field's
        // key filter.
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), kept);
        // Backspace must still pass the filter and remove exactly the last kept character.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), kept.chopped(1));
    }

    void login_and_server_drop_outer_blanks()
    {
        TFirstRunHarness harness;
        // Text set in code, not typed, still loses its leading and trailing blanks, tab included.
        harness.WizardField("EditLogin").setText(QStringLiteral("  123@4 "));
        harness.WizardField("EditServeur").setText(QStringLiteral(" sftp3\t"));
        QCOMPARE(harness.WizardField("EditLogin").text(), QStringLiteral("123@4"));
        QCOMPARE(harness.WizardField("EditServeur").text(), QStringLiteral("sftp3"));
    }

    void typing_over_the_default_pin_asks_first_data()
    {
        // With OK, both PIN fields are cleared and then the '7' is typed into EditPin1, leaving
        // EditPin2 empty. With Cancel, the key is dropped and both fields keep the default PIN.
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("OK clears both, then types") << QMessageBox::Ok << QStringLiteral("7") << QString();
        QTest::newRow("Cancel drops the key") << QMessageBox::Cancel << QString::fromLatin1(kDefaultPin)
                                              << QString::fromLatin1(kDefaultPin);
    }
    void typing_over_the_default_pin_asks_first()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, pin);
        QFETCH(QString, confirmation);
        TFirstRunHarness harness;
        harness.wizard->show();
        QCOMPARE(harness.WizardField("EditPin1").text(), QString::fromLatin1(kDefaultPin));
        // The answering user gives this button to the warning the key raises.
        harness.user.answer = answer;
        QTest::keyClick(&harness.WizardField("EditPin1"), '7');
        // Exactly one box is asked, with the change-PIN warning text.
        QCOMPARE(harness.user.Texts(), QStringList{Messages()->strsChangeMotPasseCrypt});
        QCOMPARE(harness.user.asked.front().kind, TMessageKind::Warning);
        QCOMPARE(harness.WizardField("EditPin1").text(), pin);
        QCOMPARE(harness.WizardField("EditPin2").text(), confirmation);
        // Once the default PIN is gone, typing asks nothing more.
        if (answer == QMessageBox::Ok) {
            QTest::keyClick(&harness.WizardField("EditPin1"), '8');
            QCOMPARE(harness.user.asked.size(), std::size_t{1});
        }
    }

    void continuer_refuses_missing_fields_data()
    {
        QTest::addColumn<QString>("emptied");
        // Each row empties one field of an otherwise complete account; an empty server stands for
        // a lookup that never happened.
        QTest::newRow("server never looked up") << QStringLiteral("EditServeur");
        QTest::newRow("login") << QStringLiteral("EditLogin");
        QTest::newRow("password") << QStringLiteral("EditPassword");
        QTest::newRow("PIN") << QStringLiteral("EditPin1");
    }
    void continuer_refuses_missing_fields()
    {
        QFETCH(QString, emptied);
        TFirstRunHarness harness;
        harness.wizard->show();
        FillAccount(harness);
        harness.WizardField(emptied.toLatin1().constData()).clear();
        harness.ClickWizard("ButtonContinuer");
        // A missing field gives one message, keeps the wizard open and creates no store key.
        QCOMPARE(harness.user.Texts(), QStringList{Messages()->strsParametresManquants});
        QVERIFY(harness.wizard->isVisible());
        QVERIFY(!harness.Store().KeyExists());
    }

    void continuer_refuses_different_pins()
    {
        TFirstRunHarness harness;
        // No PIN is stored, so the two PIN fields decide what gets written.
        harness.fixture.settings->Set_motdepassecryptage(QString());
        harness.wizard->show();
        FillAccount(harness);
        harness.WizardField("EditPin1").setText(QStringLiteral("1111"));
        harness.WizardField("EditPin2").setText(QStringLiteral("2222"));
        harness.ClickWizard("ButtonContinuer");
        QCOMPARE(harness.user.Texts(), QStringList{Messages()->strsMotsDePasseDifferents});
        // Mismatched PINs leave the settings' PIN empty.
        QVERIFY(harness.fixture.settings->Get_motdepassecryptage().isEmpty());
        QVERIFY(harness.wizard->isVisible());
    }

    void a_stored_pin_is_kept_and_the_fields_still_must_match()
    {
        TFirstRunHarness harness;
        harness.fixture.settings->Set_motdepassecryptage(QStringLiteral("9999"));
        harness.wizard->show();
        FillAccount(harness);
        harness.WizardField("EditPin1").setText(QStringLiteral("1111"));
        harness.WizardField("EditPin2").setText(QStringLiteral("2222"));
        harness.ClickWizard("ButtonContinuer");
        QCOMPARE(harness.user.Texts(), QStringList{Messages()->strsMotsDePasseDifferents});
        QCOMPARE(harness.fixture.settings->Get_motdepassecryptage(), QStringLiteral("9999"));
        QVERIFY(harness.wizard->isVisible());
        // A PIN already in the settings does not skip the match check, and no Crypt256 entry
        // reaches the store.
        QVERIFY(!harness.Store().Contains(QStringLiteral("Crypt256")));
    }

    void continuer_stores_the_pin_once_confirmed_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("OK") << QMessageBox::Ok;
        QTest::newRow("Cancel") << QMessageBox::Cancel;
    }
    void continuer_stores_the_pin_once_confirmed()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        TFirstRunHarness harness;
        TXMLConfigType &settings = *harness.fixture.settings;
        settings.Set_motdepassecryptage(QString());
        // The language is set here so the test can check that a confirmed "Continuer" copies it to
        // the store as Langue.
        settings.Set_langue(QStringLiteral("ENG"));
        harness.wizard->show();
        FillAccount(harness);
        harness.WizardField("EditPin1").setText(QStringLiteral("4321"));
        harness.WizardField("EditPin2").setText(QStringLiteral("4321"));
        harness.user.answer = answer;
        harness.ClickWizard("ButtonContinuer");
        QCOMPARE(harness.user.asked.size(), std::size_t{1});
        QCOMPARE(harness.user.asked.front().kind, TMessageKind::Warning);
        // Only the start of the confirmation text is compared, trimmed, since the box may add more
        // after it.
        QVERIFY(harness.user.Texts().front().startsWith(Messages()->strsConfirmationMotDePasse.trimmed()));
        const bool confirmed = answer == QMessageBox::Ok;
        // The wizard closes only when the user confirms; after Cancel it stays open.
        QCOMPARE(harness.wizard->isVisible(), !confirmed);
        QCOMPARE(settings.Get_motdepassecryptage(), confirmed ? QStringLiteral("4321") : QString());
        // The account goes into the settings either way; the store only once confirmed.
        QCOMPARE(settings.Get_login(), QStringLiteral("12345@7"));
        QCOMPARE(settings.Get_motdepasseserveur(), QStringLiteral("motdepasse1"));
        // The store is read through the same built-in key that the harness gives the wizard.
        const TPourBaseDeRegistre store(harness.Store(), SecretSettings::BuiltIn().Key());
        QCOMPARE(store.ReadCrypt(), confirmed ? QStringLiteral("4321") : QString());
        QCOMPARE(store.ReadUser(), confirmed ? QStringLiteral("12345@7") : QString());
        if (confirmed) {
            // On OK, the wizard ends Accepted, and the server password and language are stored
            // with the PIN and login.
            QCOMPARE(harness.wizard->result(), int(QDialog::Accepted));
            QCOMPARE(store.ReadPassword(), QStringLiteral("motdepasse1"));
            QCOMPARE(harness.Store().Read(QStringLiteral("Langue")).value_or(QString()), QStringLiteral("ENG"));
        }
    }

    // The password and the PIN are kept sealed as Windows-1252 text: one
    // holding another character is refused with a message, nothing is
    // written and the wizard stays open.
    void continuer_refuses_what_it_cannot_keep_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // Both rows use characters outside Windows-1252.
        QTest::newRow("password") << "EditPassword" << "пароль";
        QTest::newRow("PIN") << "EditPin1" << "١٢٣٤";
    }
    void continuer_refuses_what_it_cannot_keep()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        TFirstRunHarness harness;
        TXMLConfigType &settings = *harness.fixture.settings;
        settings.Set_motdepassecryptage(QString());
        harness.wizard->show();
        FillAccount(harness);
        harness.WizardField("EditPin1").setText(QStringLiteral("4321"));
        harness.WizardField("EditPin2").setText(QStringLiteral("4321"));
        harness.WizardField(field.toLatin1().constData()).setText(typed);
        // For the PIN, both fields get the same text, so they match and only the characters are at
        // stake.
        if (field == QLatin1String("EditPin1"))
            harness.WizardField("EditPin2").setText(typed);
        harness.ClickWizard("ButtonContinuer");
        QCOMPARE(harness.user.Texts(), QStringList{UnsupportedCharacterText(Language::Francais)});
        QVERIFY(harness.wizard->isVisible());
        // The login still holds the fixture's earlier value, so nothing from FillAccount was
        // saved.
        QCOMPARE(settings.Get_login(), QStringLiteral("someone@talvo.example"));
        QCOMPARE(settings.Get_motdepassecryptage(), QString());
        QVERIFY(!harness.Store().KeyExists());
    }

    void the_window_closes_only_through_its_buttons()
    {
        TFirstRunHarness harness;
        harness.wizard->show();
        // close() returns false because the close event is refused, and reject() also leaves the
        // wizard showing.
        QVERIFY(!harness.wizard->close());
        harness.wizard->reject();
        QVERIFY(harness.wizard->isVisible());
        // "Plus tard" is the way out: it hides the wizard with an Accepted result and writes
        // nothing to the store.
        harness.ClickWizard("ButtonPlusTard");
        QVERIFY(!harness.wizard->isVisible());
        QCOMPARE(harness.wizard->result(), int(QDialog::Accepted));
        QVERIFY(!harness.Store().KeyExists());
    }

    void the_lookup_answers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("tests");
        // Each row gives a lookup reply, the messages shown, and how many connection tests start.
        // An inactive or text-less state warns but still tests. An empty reply or any errno starts
        // none, and an unknown errno shows the reply's lastErrorComment.
        QTest::newRow("active account") << QByteArray("<r><serveur>sftp8.talvo.example</serveur><etat>AC</etat></r>")
                                        << QStringList{} << 1;
        QTest::newRow("inactive account, tested all the same")
            << QByteArray("<r><serveur>sftp8.talvo.example</serveur><etat>SU</etat></r>")
            << QStringList{Messages()->strsCompteInactif} << 1;
        QTest::newRow("no state, tested") << QByteArray("<r><serveur>sftp8.talvo.example</serveur></r>")
                                          << QStringList{} << 1;
        QTest::newRow("state without text, tested all the same")
            << QByteArray("<r><serveur>sftp8.talvo.example</serveur><etat/></r>")
            << QStringList{Messages()->strsCompteInactif} << 1;
        QTest::newRow("empty reply, nothing said") << QByteArray() << QStringList{} << 0;
        QTest::newRow("errno 1") << QByteArray("<r><errno>1</errno></r>") << QStringList{Messages()->strsBadLogin} << 0;
        QTest::newRow("errno 2") << QByteArray("<r><errno>2</errno></r>") << QStringList{Messages()->strsBadKey} << 0;
        QTest::newRow("other errno") << QByteArray("<r><errno>9</errno><lastErrorComment>Maintenance</lastErrorComment></r>")
                                     << QStringList{QStringLiteral("Maintenance")} << 0;
    }
    void the_lookup_answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, messages);
        QFETCH(int, tests);
        TFirstRunHarness harness;
        harness.AnswerLookup(reply);
        harness.wizard->show();
        harness.WizardField("EditLogin").setText(QStringLiteral("123@4"));
        harness.WizardField("EditPassword").setText(QStringLiteral("secret1"));
        harness.ClickWizard("ButtonTester");
        if (tests == 0) {
            // The test has ended once its button is back.
            QTRY_VERIFY_WITH_TIMEOUT(harness.wizard->findChild<QPushButton *>(QStringLiteral("ButtonTester"))->isEnabled(),
                                     kAnswerWaitMs);
            QCOMPARE(harness.user.Texts(), messages);
            QVERIFY(harness.tests.empty());
            // A failed lookup leaves the server field empty.
            QVERIFY(harness.WizardField("EditServeur").text().isEmpty());
            return;
        }
        // This polls until the recording test has received its request.
        QTRY_COMPARE_WITH_TIMEOUT(harness.tests.size(), std::size_t(tests), kAnswerWaitMs);
        QCOMPARE(harness.user.Texts(), messages);
        QCOMPARE(harness.tests.front().login, QStringLiteral("123@4"));
        QCOMPARE(harness.tests.front().server, QStringLiteral("sftp8.talvo.example"));
        QCOMPARE(harness.tests.front().password, QStringLiteral("secret1"));
        // The lookup stored nothing: the wizard keeps its server for itself.
        QCOMPARE(harness.fixture.settings->Get_server(), QStringLiteral("127.0.0.1"));
        const auto &post = harness.web.Requests().back();
        QCOMPARE(post.path, QByteArray("/api_check_server.php"));
        // The login is form-encoded, so "123@4" is posted as "123%404", followed by the
        // application key.
        QVERIFY(post.body.startsWith("&login=123%404&key="));
    }

    void a_lookup_without_answer_ends_with_the_time_out()
    {
        // The probe that comes first answers well within this time.
        TFirstRunHarness harness({}, std::chrono::seconds(3));
        FakeServiceWeb::Answer silent;
        silent.silent = true;
        harness.web.SetPostAnswerFor("/api_check_server.php", silent);
        harness.wizard->show();
        harness.WizardField("EditLogin").setText(QStringLiteral("123@4"));
        harness.WizardField("EditPassword").setText(QStringLiteral("secret1"));
        harness.ClickWizard("ButtonTester");
        QTRY_COMPARE_WITH_TIMEOUT(harness.user.Texts(), QStringList{Messages()->strsTempsDepasse}, kAnswerWaitMs);
        QVERIFY(harness.tests.empty());
        // After the time-out, no test has started and the button is usable again.
        QVERIFY(harness.wizard->findChild<QPushButton *>(QStringLiteral("ButtonTester"))->isEnabled());
    }

    void a_known_server_is_tested_without_a_lookup()
    {
        TFirstRunHarness harness;
        harness.wizard->show();
        FillAccount(harness);
        harness.fixture.settings->Set_motdepasseserveur(QStringLiteral("stocke9"));
        // A password field holding the mask together with a known server sends no web request, and
        // the stored password is used.
        harness.WizardField("EditPassword").setText(QString::fromLatin1(TFormFirstRun::kPasswordMask));
        harness.ClickWizard("ButtonTester");
        QCOMPARE(harness.tests.size(), std::size_t{1});
        QVERIFY(harness.web.Requests().empty());
        // The mask stands for the stored password.
        QCOMPARE(harness.tests.front().password, QStringLiteral("stocke9"));
    }

    void the_test_result_closes_the_waiting_window_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("message");
        QTest::newRow("connected") << true << Messages()->strsTestConnectionOK;
        // A refused test shows the failure text, then CRLF, then the error text from the result.
        QTest::newRow("refused") << false
                                 << Messages()->strsTestConnectionEchec + QStringLiteral("\r\nHôte injoignable");
    }
    void the_test_result_closes_the_waiting_window()
    {
        QFETCH(bool, connected);
        QFETCH(QString, message);
        TFirstRunHarness harness;
        harness.wizard->show();
        FillAccount(harness);
        harness.ClickWizard("ButtonTester");
        auto *testButton = harness.wizard->findChild<QPushButton *>(QStringLiteral("ButtonTester"));
        QVERIFY(harness.waiting.isVisible());
        // While a test runs, the waiting window shows and the test button is disabled, so a second
        // test cannot start.
        QVERIFY(!testButton->isEnabled());
        // The result holds the connected flag, the error text, and a third member left empty.
        harness.answerTest({connected, connected ? QString() : QStringLiteral("Hôte injoignable"), {}});
        QCOMPARE(harness.user.Texts(), QStringList{message});
        // The message comes first; the window may close afterwards, hence QTRY.
        QTRY_VERIFY(!harness.waiting.isVisible());
        QVERIFY(testButton->isEnabled());
    }

    void closing_the_waiting_window_drops_the_result()
    {
        TFirstRunHarness harness;
        harness.wizard->show();
        FillAccount(harness);
        harness.ClickWizard("ButtonTester");
        QVERIFY(harness.waiting.isVisible());
        harness.waiting.close();
        // Closing the waiting window gives the button back at once, and the result that arrives
        // later is dropped without any message.
        QVERIFY(harness.wizard->findChild<QPushButton *>(QStringLiteral("ButtonTester"))->isEnabled());
        harness.answerTest({true, {}, {}});
        QVERIFY(harness.user.asked.empty());
    }

    // The waiting window is the program's: another test taking it over and
    // ending its own wait leaves this test running, its answer still shown.
    void another_tests_wait_leaves_the_test_running()
    {
        TFirstRunHarness harness;
        harness.wizard->show();
        FillAccount(harness);
        harness.ClickWizard("ButtonTester");
        QWidget mainWindow;
        // StartWaiting's token is handed back to EndWaiting, which ends only that other owner's
        // wait.
        harness.waiting.EndWaiting(harness.waiting.StartWaiting(mainWindow, mainWindow, [] {}));
        // The wizard's test is still running, so its button stays disabled.
        QVERIFY(!harness.wizard->findChild<QPushButton *>(QStringLiteral("ButtonTester"))->isEnabled());
        harness.answerTest({true, {}, {}});
        QCOMPARE(harness.user.Texts(), QStringList{Messages()->strsTestConnectionOK});
    }

    void a_sign_up_fills_the_wizard()
    {
        TFirstRunHarness harness;
        // The fake sign-up page answers Created with a login, a password and a server, and these
        // are expected to fill the wizard.
        harness.web.SetPostAnswerFor(kSignUpPath,
                                     SignUpAnswer(SignUpReplyKind::Created, {QStringLiteral("777@1"),
                                                                             QStringLiteral("neuf42"),
                                                                             QStringLiteral("127.0.0.1")}));
        harness.wizard->show();
        harness.ClickWizard("ButtonInscription");
        QVERIFY(harness.signUp->isVisible());
        harness.FormField("email").setText(QStringLiteral("jean@exemple.fr"));
        harness.FormField("mdp1").setText(QStringLiteral("neuf42"));
        harness.signUp->findChild<QCheckBox *>(QStringLiteral("CheckAccepte"))->setChecked(true);
        harness.ClickForm("ButtonOK");
        // The form hides once the reply has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(!harness.signUp->isVisible(), kAnswerWaitMs);
        QCOMPARE(harness.user.Texts(), QStringList{Messages()->strsCreationSucces});
        QCOMPARE(harness.WizardField("EditServeur").text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(harness.WizardField("EditLogin").text(), QStringLiteral("777@1"));
        QCOMPARE(harness.WizardField("EditPassword").text(), QStringLiteral("neuf42"));
        // The new account's password also fills both PIN fields.
        QCOMPARE(harness.WizardField("EditPin1").text(), QStringLiteral("neuf42"));
        QCOMPARE(harness.WizardField("EditPin2").text(), QStringLiteral("neuf42"));
        QVERIFY(!harness.wizard->findChild<QWidget *>(QStringLiteral("PanelInscription"))->isVisible());
    }
};

QTEST_MAIN(FirstRunFormTest)
#include "first_run_form_test.moc"
