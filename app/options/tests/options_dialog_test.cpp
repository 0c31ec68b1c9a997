// The settings dialog's widgets over documents in memory; message boxes are
// answered by the test.
#include "options/options_dialog.h"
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
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace talvo;
using talvo::testing_support::TAnsweringUser;
using talvo::testing_support::TShellFixture;

namespace {

// Looks the key up in the settings window's French table and falls back to the main window's table
// when that lookup gives an empty text, so tests can compare against messages from either table.
QString Message(const char *key)
{
    const QString text = SettingsWindowTable().Message(QLatin1String(key), Language::Francais);
    return text.isEmpty() ? MainTable().Message(QLatin1String(key), Language::Francais) : text;
}

// A settings dialog over the fixture's documents, with what it told the main
// window kept.
struct TOptionsHarness {
    // Two accounts get distinct servers, passwords and PINs, and only the second has its password
    // saved. The settings document then gets the first account's server and PIN, so the first
    // account is the one the dialog loads.
    TOptionsHarness()
    {
        TXMLUserType first = fixture.accounts->Get_Users().Get_User(0);
        first.Set_server(QStringLiteral("serveur1"));
        first.Set_motdepasseserveur(QStringLiteral("secret1"));
        first.Set_motdepassecryptage(QStringLiteral("pin1"));
        TXMLUserType second = fixture.accounts->Get_Users().Get_User(1);
        second.Set_server(QStringLiteral("serveur2"));
        second.Set_motdepasseserveur(QStringLiteral("secret2"));
        second.Set_motdepassecryptage(QStringLiteral("pin2"));
        second.Set_PWDSaved(true);
        fixture.settings->Set_server(QStringLiteral("serveur1"));
        fixture.settings->Set_motdepassecryptage(QStringLiteral("pin1"));

        TShellEnvironment environment = fixture.Environment();
        // The account-creation callback reads newAccount whenever the dialog asks, so a test can
        // set it after construction. The lookup and test callbacks only record the request and
        // keep its completion, so each test decides when and how a request ends.
        TOptionsServices services{fixture.settings,
                                  fixture.accounts,
                                  environment.saveAccounts,
                                  environment.activateAccount,
                                  [this] { return newAccount; },
                                  [this](const QString &name) { mainAdded << name; },
                                  [this](int index) { mainRemoved << index; },
                                  ServerNaming(QString()),
                                  [this](const QString &login, std::function<void(const LookupOutcome &)> done) {
                                      lookups << login;
                                      // Each new lookup replaces the stored completion, so
                                      // answerLookup always ends the latest lookup; calling it
                                      // before any lookup was asked throws std::bad_function_call.
                                      answerLookup = std::move(done);
                                  },
                                  [this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
                                      tests.push_back(request);
                                      // As with lookups, answerTest ends only the latest test
                                      // request, and tests records every request in order for the
                                      // checks on count and content.
                                      answerTest = std::move(done);
                                  }};
        dialog = std::make_unique<TOptions>(std::move(services));
        // The asker is installed before LoadSettings, so any message box raised while loading is
        // recorded too.
        dialog->SetAskUser(user.Asker());
        dialog->LoadSettings();
    }

    // Does the same as testing_support::Find but searches the dialog itself; qFatal stops the
    // whole run, because a missing control leaves nothing to check.
    template <typename Control> Control *Find(const char *name) const
    {
        auto *control = dialog->findChild<Control *>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    void Click(const char *button) const { Find<QPushButton>(button)->click(); }
    // The waiting and log windows belong to the dialog's info windows, so their state after a test
    // reflects how the dialog drove them.
    TFormEnCours &Waiting() const { return dialog->InfoWindows().Waiting(); }
    TFLog &Log() const { return dialog->InfoWindows().Log(); }
    QString Text(const char *edit) const { return Find<QLineEdit>(edit)->text(); }
    TXMLUserType Account(int index) const { return fixture.accounts->Get_Users().Get_User(index); }

    // The dialog is declared last, so it is destroyed first, while the fixture and the members its
    // callbacks capture through this still exist.
    TShellFixture fixture;
    TAnsweringUser user;
    // Left empty, the callback reports the add-account dialog as left without an account.
    std::optional<TNewAccount> newAccount;
    QStringList mainAdded;
    QList<int> mainRemoved;
    QStringList lookups;
    std::vector<TTestRequest> tests;
    std::function<void(const LookupOutcome &)> answerLookup;
    std::function<void(const TTestResult &)> answerTest;
    std::unique_ptr<TOptions> dialog;
};

} // namespace

// QtTest runs each slot once per row that its slot with the _data suffix adds, and QFETCH reads
// that row's columns.
class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void loading_shows_the_masks_and_the_short_server();
    void no_pin_shows_no_pin_mask();
    void saving_untouched_masks_keeps_the_stored_secrets();
    void saving_edited_fields_replaces_them();
    void choosing_an_account_shows_its_real_values();
    void an_empty_field_is_refused_and_nothing_saved_data();
    void an_empty_field_is_refused_and_nothing_saved();
    void a_secret_that_cannot_be_kept_is_refused_data();
    void a_secret_that_cannot_be_kept_is_refused();
    void deleting_asks_first();
    void deleting_the_active_account_saves_and_activates();
    void adding_an_account_keeps_the_active_one();
    void closing_activates_and_empties_the_list();
    void ports_outside_the_list_leave_the_item_data();
    void ports_outside_the_list_leave_the_item();
    void proxy_controls_follow_the_choices();
    void saving_the_network_panel_writes_both_documents();
    void its_table_fits_it();
    void switching_language_retranslates_it();
    void a_test_with_the_shown_server_uses_the_stored_password();
    void a_failed_test_looks_up_once_and_tests_once_more();
    void the_retest_needs_a_reply_saying_active_data();
    void the_retest_needs_a_reply_saying_active();
    void a_test_without_server_looks_up_first_data();
    void a_test_without_server_looks_up_first();
    void closing_mid_test_drops_the_result();
    void the_waiting_window_shows_while_a_first_test_runs();
    void closing_the_waiting_window_drops_the_test_data();
    void closing_the_waiting_window_drops_the_test();
    void the_retest_leaves_another_windows_wait_open();
    void a_failure_puts_the_log_in_the_log_window_data();
    void a_failure_puts_the_log_in_the_log_window();
};

namespace {

// A lookup reply naming a server and an account state, for the tests of the state rules.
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
    LookupOutcome outcome;
    outcome.result = LookupResult::Answered;
    outcome.server = server;
    return outcome;
}

// Only the result is set; server, state and error text keep LookupOutcome's defaults.
LookupOutcome Ended(LookupResult result)
{
    LookupOutcome outcome;
    outcome.result = result;
    return outcome;
}

} // namespace

// Declaring the metatype lets LookupOutcome be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(talvo::LookupOutcome)

void OptionsDialogTest::loading_shows_the_masks_and_the_short_server()
{
    TOptionsHarness harness;
    // The password mask is eight X and the PIN mask seven, so neither stored secret reaches the
    // screen; all three secret edits also echo as passwords.
    QCOMPARE(harness.Text("PasswordEdit"), QStringLiteral("XXXXXXXX"));
    QCOMPARE(harness.Text("PassCrypt1"), QStringLiteral("XXXXXXX"));
    QCOMPARE(harness.Text("ServeurEdit"), QStringLiteral("serveur1"));
    QCOMPARE(harness.Find<QComboBox>("comptes")->currentIndex(), 0);
    QCOMPARE(harness.Find<QComboBox>("comptes")->count(), 2);
    QCOMPARE(harness.Find<QLineEdit>("PasswordEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(harness.Find<QLineEdit>("PassCrypt1")->echoMode(), QLineEdit::Password);
    QCOMPARE(harness.Find<QLineEdit>("PasswordSock")->echoMode(), QLineEdit::Password);
}

void OptionsDialogTest::no_pin_shows_no_pin_mask()
{
    TOptionsHarness harness;
    // With the settings' PIN cleared and the dialog reloaded, the PIN field is left empty instead
    // of showing a mask.
    harness.fixture.settings->Set_motdepassecryptage(QString());
    harness.dialog->LoadSettings();
    QCOMPARE(harness.Text("PassCrypt1"), QString());
}

void OptionsDialogTest::saving_untouched_masks_keeps_the_stored_secrets()
{
    TOptionsHarness harness;
    // The save count is taken after construction, so only the click's own save is counted: exactly
    // one, with no question asked.
    const int saves = harness.fixture.saves;
    harness.Click("enregistrer");
    QCOMPARE(harness.Account(0).Get_motdepasseserveur(), QStringLiteral("secret1"));
    QCOMPARE(harness.Account(0).Get_motdepassecryptage(), QStringLiteral("pin1"));
    QCOMPARE(harness.fixture.saves, saves + 1);
    QVERIFY(harness.user.asked.empty());
}

void OptionsDialogTest::saving_edited_fields_replaces_them()
{
    TOptionsHarness harness;
    harness.Find<QLineEdit>("PasswordEdit")->setText(QStringLiteral("nouveau"));
    // Eight X differ from the PIN's seven-X mask, so they count as a typed PIN and are stored
    // literally.
    harness.Find<QLineEdit>("PassCrypt1")->setText(QStringLiteral("XXXXXXXX"));
    harness.Find<QCheckBox>("pwdsavedchb")->setChecked(true);
    harness.Click("enregistrer");
    QCOMPARE(harness.Account(0).Get_motdepasseserveur(), QStringLiteral("nouveau"));
    QCOMPARE(harness.Account(0).Get_motdepassecryptage(), QStringLiteral("XXXXXXXX"));
    QVERIFY(harness.Account(0).Get_PWDSaved());
    // Only the shown account is written; the second keeps its own password.
    QCOMPARE(harness.Account(1).Get_motdepasseserveur(), QStringLiteral("secret2"));
}

void OptionsDialogTest::choosing_an_account_shows_its_real_values()
{
    TOptionsHarness harness;
    auto *accounts = harness.Find<QComboBox>("comptes");
    accounts->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // test emits it to make the dialog load the chosen account.
    emit accounts->activated(1);
    // Choosing an account shows its real password and PIN in clear, unlike the masks shown at
    // load.
    QCOMPARE(harness.Text("PasswordEdit"), QStringLiteral("secret2"));
    QCOMPARE(harness.Text("PassCrypt1"), QStringLiteral("pin2"));
    QCOMPARE(harness.Text("ServeurEdit"), QStringLiteral("serveur2"));
    QVERIFY(harness.Find<QCheckBox>("pwdsavedchb")->isChecked());
}

void OptionsDialogTest::an_empty_field_is_refused_and_nothing_saved_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("server") << "ServeurEdit";
    QTest::newRow("password") << "PasswordEdit";
    QTest::newRow("PIN") << "PassCrypt1";
}

void OptionsDialogTest::an_empty_field_is_refused_and_nothing_saved()
{
    QFETCH(QString, edit);
    TOptionsHarness harness;
    // The password is changed first, so the unchanged secret1 checked at the end proves nothing
    // was written.
    harness.Find<QLineEdit>("PasswordEdit")->setText(QStringLiteral("change"));
    // The row's object name is converted to Latin-1 because Find takes a C string.
    harness.Find<QLineEdit>(edit.toLatin1().constData())->clear();
    const int saves = harness.fixture.saves;
    harness.Click("enregistrer");
    // Exactly one message, the one about an incomplete user, and the save count stays the same.
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsNotCompletUser")});
    QCOMPARE(harness.fixture.saves, saves);
    QCOMPARE(harness.Account(0).Get_motdepasseserveur(), QStringLiteral("secret1"));
}

// Passwords and PINs are stored sealed as Windows-1252 text: one holding
// another character is refused with a message, and nothing is written.
void OptionsDialogTest::a_secret_that_cannot_be_kept_is_refused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saveButton");
    QTest::addColumn<bool>("refused");
    // The first three rows type characters outside Windows-1252 and expect refusal; the last two
    // use é and €, which Windows-1252 has, and expect a plain save.
    QTest::newRow("password") << "PasswordEdit" << "пароль" << "enregistrer" << true;
    QTest::newRow("PIN") << "PassCrypt1" << "١٢٣٤" << "enregistrer" << true;
    QTest::newRow("proxy password") << "PasswordSock" << "пароль" << "spSkinButton5" << true;
    QTest::newRow("Windows-1252 password") << "PasswordEdit" << "mot-été-€" << "enregistrer" << false;
    QTest::newRow("Windows-1252 proxy password") << "PasswordSock" << "mot-été-€" << "spSkinButton5" << false;
}

void OptionsDialogTest::a_secret_that_cannot_be_kept_is_refused()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, saveButton);
    QFETCH(bool, refused);
    TOptionsHarness harness;
    // Proxy and authentication are turned on and the network panel saved first, so proxy1 is
    // stored in both documents before the edit under test; the save count is taken only
    // afterwards.
    harness.Find<QRadioButton>("CheckProxy")->setChecked(true);
    harness.Find<QCheckBox>("AuthSock")->setChecked(true);
    harness.Find<QLineEdit>("PasswordSock")->setText(QStringLiteral("proxy1"));
    harness.Click("spSkinButton5");
    const int saves = harness.fixture.saves;
    harness.Find<QLineEdit>(edit.toLatin1().constData())->setText(typed);
    harness.Click(saveButton.toLatin1().constData());
    // An accepted secret asks nothing and saves exactly once.
    if (!refused) {
        QVERIFY(harness.user.asked.empty());
        QCOMPARE(harness.fixture.saves, saves + 1);
        return;
    }
    // A refused secret shows only the unsupported-character message, saves nothing and leaves all
    // four stored secrets as they were, in both documents.
    QCOMPARE(harness.user.Texts(), QStringList{UnsupportedCharacterText(Language::Francais)});
    QCOMPARE(harness.fixture.saves, saves);
    QCOMPARE(harness.Account(0).Get_motdepasseserveur(), QStringLiteral("secret1"));
    QCOMPARE(harness.Account(0).Get_motdepassecryptage(), QStringLiteral("pin1"));
    QCOMPARE(harness.fixture.accounts->Get_SocksPassword(), QStringLiteral("proxy1"));
    QCOMPARE(harness.fixture.settings->Get_SocksPassword(), QStringLiteral("proxy1"));
}

void OptionsDialogTest::deleting_asks_first()
{
    TOptionsHarness harness;
    // Cancel declines the confirmation, so the account count, the list and the main window's
    // removals must stay unchanged.
    harness.user.answer = QMessageBox::Cancel;
    harness.Click("spSkinButtonLabel1");
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsConfirmSUpprimer")});
    QCOMPARE(harness.user.asked.front().kind, TMessageKind::Warning);
    QCOMPARE(harness.fixture.accounts->Get_Users().Count(), 2);
    QCOMPARE(harness.Find<QComboBox>("comptes")->count(), 2);
    QVERIFY(harness.mainRemoved.isEmpty());
}

void OptionsDialogTest::deleting_the_active_account_saves_and_activates()
{
    TOptionsHarness harness;
    const int saves = harness.fixture.saves;
    const int activations = harness.fixture.activations;
    // The default Ok answer confirms deleting account 0, the active one. The remaining account
    // moves to index 0 and becomes active, the main window is told index 0, and there is one save
    // and one activation.
    harness.Click("spSkinButtonLabel1");
    QCOMPARE(harness.fixture.accounts->Get_Users().Count(), 1);
    QCOMPARE(harness.Account(0).Get_nom(), QStringLiteral("Second compte"));
    QCOMPARE(harness.fixture.accounts->Get_Active(), 0);
    QCOMPARE(harness.mainRemoved, QList<int>{0});
    QCOMPARE(harness.fixture.saves, saves + 1);
    QCOMPARE(harness.fixture.activations, activations + 1);

    // The last one deleted leaves nothing selected and "Active" -1.
    harness.Click("spSkinButtonLabel1");
    // Deleting the remaining account empties the document and sets Active to -1.
    QCOMPARE(harness.fixture.accounts->Get_Users().Count(), 0);
    QCOMPARE(harness.fixture.accounts->Get_Active(), -1);
    // Questions are cleared so the next comparison sees only the text asked when nothing is
    // selected: a request to select a user instead of a confirmation.
    harness.user.asked.clear();
    harness.Click("spSkinButtonLabel1");
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsSelectionnezUser")});
}

void OptionsDialogTest::adding_an_account_keeps_the_active_one()
{
    TOptionsHarness harness;
    // newAccount is still empty here, so the click adds nothing.
    harness.Click("spSkinButtonLabel3"); // the add-account dialog left without an account
    QCOMPARE(harness.fixture.accounts->Get_Users().Count(), 2);

    harness.newAccount = TNewAccount{QStringLiteral("neuf@exemple.fr"), QStringLiteral("serveur9"),
                                     QStringLiteral("m"), QStringLiteral("p"), false};
    // With an account supplied, it is appended as the third. The active index and the settings'
    // server still belong to the first account, the main window is told the new login, and the
    // list shows the new one.
    harness.Click("spSkinButtonLabel3");
    QCOMPARE(harness.fixture.accounts->Get_Users().Count(), 3);
    QCOMPARE(harness.Account(2).Get_server(), QStringLiteral("serveur9"));
    QCOMPARE(harness.fixture.accounts->Get_Active(), 0);
    QCOMPARE(harness.Account(0).Get_server(), QStringLiteral("serveur1"));
    QCOMPARE(harness.fixture.settings->Get_server(), QStringLiteral("serveur1"));
    QCOMPARE(harness.mainAdded, QStringList{QStringLiteral("neuf@exemple.fr")});
    QCOMPARE(harness.Find<QComboBox>("comptes")->currentText(), QStringLiteral("neuf@exemple.fr"));
}

void OptionsDialogTest::closing_activates_and_empties_the_list()
{
    // Each close button gets a fresh harness, and the dialog is shown first, so hiding it can be
    // observed.
    for (const char *button : {"fermer", "spSkinButton7"}) {
        TOptionsHarness harness;
        harness.dialog->show();
        const int activations = harness.fixture.activations;
        harness.Click(button);
        // Closing activates once and empties the account list.
        QCOMPARE(harness.fixture.activations, activations + 1);
        QCOMPARE(harness.Find<QComboBox>("comptes")->count(), 0);
        QVERIFY(!harness.dialog->isVisible());
    }
}

void OptionsDialogTest::ports_outside_the_list_leave_the_item_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    // A stored port that is in the list selects its item. 8022 is not, so the item at index 1,
    // "80", set before reloading stays selected.
    QTest::newRow("22") << 22 << "22";
    QTest::newRow("80") << 80 << "80";
    QTest::newRow("443") << 443 << "443";
    QTest::newRow("other") << 8022 << "80"; // the item chosen before stays
}

void OptionsDialogTest::ports_outside_the_list_leave_the_item()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    TOptionsHarness harness;
    harness.Find<QComboBox>("ports")->setCurrentIndex(1);
    harness.fixture.accounts->Set_Port(stored);
    harness.dialog->LoadSettings();
    QCOMPARE(harness.Find<QComboBox>("ports")->currentText(), shown);
}

void OptionsDialogTest::proxy_controls_follow_the_choices()
{
    TOptionsHarness harness;
    auto *proxy = harness.Find<QRadioButton>("CheckProxy");
    auto *auth = harness.Find<QCheckBox>("AuthSock");
    // At load the default connection is chosen, so the proxy server and the authentication box are
    // disabled.
    QVERIFY(harness.Find<QRadioButton>("Defaut")->isChecked());
    QVERIFY(!harness.Find<QLineEdit>("ServSock")->isEnabled());
    QVERIFY(!auth->isEnabled());

    // Choosing the proxy enables its server, port and type, but the user name and its label stay
    // disabled until authentication is checked.
    proxy->setChecked(true);
    QVERIFY(harness.Find<QLineEdit>("ServSock")->isEnabled());
    QVERIFY(harness.Find<QSpinBox>("PortSock")->isEnabled());
    QVERIFY(harness.Find<QComboBox>("TypeProxy")->isEnabled());
    QVERIFY(!harness.Find<QLineEdit>("UserNameSock")->isEnabled());
    QVERIFY(!harness.Find<QLabel>("LabelUserNameSock")->isEnabled());
    auth->setChecked(true);
    QVERIFY(harness.Find<QLineEdit>("UserNameSock")->isEnabled());
    QVERIFY(harness.Find<QLabel>("LabelPasswordSock")->isEnabled());
    QVERIFY(harness.Find<QLineEdit>("PasswordSock")->isEnabled());

    // Going back to the default disables the credential fields too, even though authentication is
    // still checked.
    harness.Find<QRadioButton>("Defaut")->setChecked(true);
    QVERIFY(!harness.Find<QLineEdit>("ServSock")->isEnabled());
    QVERIFY(!harness.Find<QLineEdit>("UserNameSock")->isEnabled());
    QVERIFY(!harness.Find<QLineEdit>("PasswordSock")->isEnabled());
}

void OptionsDialogTest::saving_the_network_panel_writes_both_documents()
{
    TOptionsHarness harness;
    // Port index 2 is saved as 443 and proxy type index 1 as 2 in the settings. The port and proxy
    // password go to the accounts document, while type, server and port go to the settings; one
    // save covers both.
    harness.Find<QComboBox>("ports")->setCurrentIndex(2);
    harness.Find<QRadioButton>("CheckProxy")->setChecked(true);
    harness.Find<QComboBox>("TypeProxy")->setCurrentIndex(1);
    harness.Find<QLineEdit>("ServSock")->setText(QStringLiteral("127.0.0.1"));
    harness.Find<QSpinBox>("PortSock")->setValue(10800);
    harness.Find<QCheckBox>("AuthSock")->setChecked(true);
    harness.Find<QLineEdit>("UserNameSock")->setText(QStringLiteral("u"));
    harness.Find<QLineEdit>("PasswordSock")->setText(QStringLiteral("p"));
    const int saves = harness.fixture.saves;
    harness.Click("spSkinButton5");
    QCOMPARE(harness.fixture.accounts->Get_Port(), 443);
    QCOMPARE(harness.fixture.settings->Get_SocksType(), 2);
    QCOMPARE(harness.fixture.settings->Get_SocksServer(), QStringLiteral("127.0.0.1"));
    QCOMPARE(harness.fixture.settings->Get_SocksPort(), 10800);
    QCOMPARE(harness.fixture.accounts->Get_SocksPassword(), QStringLiteral("p"));
    QCOMPARE(harness.fixture.saves, saves + 1);

    // Read back, the dialog shows what it saved.
    harness.dialog->LoadSettings();
    QVERIFY(harness.Find<QRadioButton>("CheckProxy")->isChecked());
    QCOMPARE(harness.Find<QComboBox>("TypeProxy")->currentIndex(), 1);
    QVERIFY(harness.Find<QLineEdit>("PasswordSock")->isEnabled());

    // Saving with the default connection writes type 0 to both documents.
    harness.Find<QRadioButton>("Defaut")->setChecked(true);
    harness.Click("spSkinButton5");
    QCOMPARE(harness.fixture.accounts->Get_SocksType(), 0);
    QCOMPARE(harness.fixture.settings->Get_SocksType(), 0);
}

void OptionsDialogTest::its_table_fits_it()
{
    TOptionsHarness harness;
    // Each problem is reported on its own line in the failure message.
    const QStringList problems = testing_support::TableProblems(*harness.dialog, OptionsTable());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void OptionsDialogTest::switching_language_retranslates_it()
{
    TOptionsHarness harness;
    // The dialog starts in French. Switching to English retranslates its title, its buttons and
    // its waiting window, and switching back restores the French texts.
    QCOMPARE(harness.dialog->windowTitle(), QStringLiteral("Paramètres"));
    harness.dialog->Retranslate(Language::Anglais);
    QCOMPARE(harness.dialog->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(harness.Find<QPushButton>("spSkinButtonLabel3")->text(), QStringLiteral("Add an account"));
    // Its test's windows follow it.
    QCOMPARE(harness.Waiting().windowTitle(), QStringLiteral("Waiting"));
    harness.dialog->Retranslate(Language::Francais);
    QCOMPARE(harness.Find<QPushButton>("spSkinButtonLabel3")->text(), QStringLiteral("Ajouter un compte"));
}

void OptionsDialogTest::a_test_with_the_shown_server_uses_the_stored_password()
{
    TOptionsHarness harness;
    // The settings' stored password differs from the account's secret1, so the test request shows
    // which one the untouched mask stands for.
    harness.fixture.settings->Set_motdepasseserveur(QStringLiteral("travail"));
    harness.Click("spSkinButton8");
    // With a server shown, no lookup is made and a single test starts at once, using the settings'
    // number of attempts.
    QVERIFY(harness.lookups.isEmpty());
    QCOMPARE(harness.tests.size(), std::size_t{1});
    QCOMPARE(harness.tests[0].login, QStringLiteral("Compte de test"));
    QCOMPARE(harness.tests[0].server, QStringLiteral("serveur1"));
    QCOMPARE(harness.tests[0].password, QStringLiteral("travail")); // the mask stands for it
    QVERIFY(!harness.tests[0].oneAttempt); // the settings' attempts
    // The test button stays disabled while a test runs and is enabled again once it ends.
    QVERIFY(!harness.Find<QPushButton>("spSkinButton8")->isEnabled());
    harness.answerTest({true, {}, {}});
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsTestConnectionOK")});
    QVERIFY(harness.Find<QPushButton>("spSkinButton8")->isEnabled());

    // A typed password replaces the stored one in the next request.
    harness.Find<QLineEdit>("PasswordEdit")->setText(QStringLiteral("tapé"));
    harness.Click("spSkinButton8");
    QCOMPARE(harness.tests.back().password, QStringLiteral("tapé"));
}

void OptionsDialogTest::a_failed_test_looks_up_once_and_tests_once_more()
{
    TOptionsHarness harness;
    harness.Click("spSkinButton8");
    // A first failure asks nothing and starts one lookup for the account's login.
    harness.answerTest({false, QStringLiteral("premier échec"), {}});
    QVERIFY(harness.user.asked.empty());
    QCOMPARE(harness.lookups, QStringList{QStringLiteral("Compte de test")});
    // A reply saying "AC" puts its server into the server field and starts a second test against
    // that server.
    harness.answerLookup(Answered(QStringLiteral("serveur5"), QStringLiteral("AC")));
    QCOMPARE(harness.Text("ServeurEdit"), QStringLiteral("serveur5"));
    QCOMPARE(harness.tests.size(), std::size_t{2});
    QCOMPARE(harness.tests[1].server, QStringLiteral("serveur5"));
    // The second test runs without the waiting window.
    QVERIFY(!harness.Waiting().isVisible());
    // The second failure starts no further lookup or test and ends the chain with the failure
    // message.
    harness.answerTest({false, QStringLiteral("second échec"), {}});
    QCOMPARE(harness.lookups.size(), 1);
    QCOMPARE(harness.tests.size(), std::size_t{2});
    // Its box gives no reason and offers to retry... which shows the log.
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsTestConnectionEchec")});
    QCOMPARE(harness.user.asked.front().buttons, QMessageBox::Ok | QMessageBox::Retry);
    // The lookup's server went into the dialog only.
    QCOMPARE(harness.fixture.settings->Get_server(), QStringLiteral("serveur1"));
    QCOMPARE(harness.Account(0).Get_server(), QStringLiteral("serveur1"));
}

// The lookup before the retest knows no state: only a reply saying "AC"
// leads to the second test; its time-out is told as the first lookup's is.
void OptionsDialogTest::the_retest_needs_a_reply_saying_active_data()
{
    QTest::addColumn<LookupOutcome>("outcome");
    QTest::addColumn<int>("tests");
    QTest::addColumn<QStringList>("messages");
    // Only the "AC" reply reaches a second test; a reply without state stops silently, and a
    // time-out shows the time-out message.
    QTest::newRow("active") << Answered(QStringLiteral("serveur5"), QStringLiteral("AC")) << 2 << QStringList{};
    QTest::newRow("no state") << AnsweredWithoutState(QStringLiteral("serveur5")) << 1 << QStringList{};
    QTest::newRow("no reply in time") << Ended(LookupResult::TimedOut) << 1
                                      << QStringList{Message("strsTempsDepasse")};
}

void OptionsDialogTest::the_retest_needs_a_reply_saying_active()
{
    QFETCH(LookupOutcome, outcome);
    QFETCH(int, tests);
    QFETCH(QStringList, messages);
    TOptionsHarness harness;
    harness.Click("spSkinButton8");
    harness.answerTest({false, QStringLiteral("premier échec"), {}});
    QCOMPARE(harness.lookups.size(), 1);
    harness.answerLookup(outcome);
    QCOMPARE(harness.tests.size(), std::size_t(tests));
    QCOMPARE(harness.user.Texts(), messages);
    // The button is enabled again only when the chain ended after one test; with two, the second
    // test is still pending.
    QCOMPARE(harness.Find<QPushButton>("spSkinButton8")->isEnabled(), tests == 1);
}

void OptionsDialogTest::a_test_without_server_looks_up_first_data()
{
    QTest::addColumn<LookupOutcome>("outcome");
    QTest::addColumn<int>("tests");
    QTest::addColumn<QStringList>("messages");
    // Before a first test, "AC" leads to one test, "SU" shows the inactive message, and an empty
    // state stops silently. A reply with no state counts as active, a time-out shows its message,
    // an empty reply stops silently, and a bad key shows the error text from the outcome.
    QTest::newRow("active") << Answered(QStringLiteral("serveur5"), QStringLiteral("AC")) << 1 << QStringList{};
    QTest::newRow("inactive") << Answered(QStringLiteral("serveur5"), QStringLiteral("SU")) << 0
                              << QStringList{Message("strsCompteInactif")};
    QTest::newRow("state without text") << Answered(QStringLiteral("serveur5"), QString()) << 0 << QStringList{};
    QTest::newRow("no state: active until said otherwise")
        << AnsweredWithoutState(QStringLiteral("serveur5")) << 1 << QStringList{};
    QTest::newRow("no reply in time") << Ended(LookupResult::TimedOut) << 0
                                      << QStringList{Message("strsTempsDepasse")};
    QTest::newRow("empty reply") << Ended(LookupResult::NoReply) << 0 << QStringList{};
    LookupOutcome badKey;
    badKey.result = LookupResult::BadKey;
    badKey.errorText = Message("strsBadKey");
    QTest::newRow("bad key") << badKey << 0 << QStringList{Message("strsBadKey")};
}

void OptionsDialogTest::a_test_without_server_looks_up_first()
{
    QFETCH(LookupOutcome, outcome);
    QFETCH(int, tests);
    QFETCH(QStringList, messages);
    TOptionsHarness harness;
    harness.Find<QLineEdit>("ServeurEdit")->clear();
    harness.Click("spSkinButton8");
    QCOMPARE(harness.lookups.size(), 1);
    harness.answerLookup(outcome);
    QCOMPARE(harness.tests.size(), std::size_t(tests));
    QCOMPARE(harness.user.Texts(), messages);
    // The button is enabled again only when no test was started.
    QCOMPARE(harness.Find<QPushButton>("spSkinButton8")->isEnabled(), tests == 0);
}

void OptionsDialogTest::closing_mid_test_drops_the_result()
{
    TOptionsHarness harness;
    // The dialog is shown so that closing it during the test has something to hide.
    harness.dialog->show();
    harness.Click("spSkinButton8");
    harness.Click("fermer");
    // Closing hides the waiting window, and the late failure then asks nothing and starts no
    // lookup.
    QVERIFY(!harness.Waiting().isVisible());
    harness.answerTest({false, QStringLiteral("échec"), {}});
    QVERIFY(harness.user.asked.empty());
    QVERIFY(harness.lookups.isEmpty());
}

void OptionsDialogTest::the_waiting_window_shows_while_a_first_test_runs()
{
    // One pass shows a server, so the test starts at once. The other clears it, so a lookup comes
    // first, without the waiting window, and the test follows the "AC" reply.
    for (const bool serverShown : {true, false}) {
        TOptionsHarness harness;
        if (!serverShown) {
            harness.Find<QLineEdit>("ServeurEdit")->clear();
            harness.Click("spSkinButton8");
            QVERIFY(!harness.Waiting().isVisible()); // not during the lookup
            harness.answerLookup(Answered(QStringLiteral("serveur5"), QStringLiteral("AC")));
        } else {
            harness.Click("spSkinButton8");
        }
        QVERIFY(harness.Waiting().isVisible());
        // The second Waiting is the waiting window's own state, true while a wait is open.
        QVERIFY(harness.Waiting().Waiting());
        harness.answerTest({true, {}, {}});
        QVERIFY(!harness.Waiting().isVisible());
        QVERIFY(!harness.Waiting().Waiting());
        QCOMPARE(harness.user.Texts(), QStringList{Message("strsTestConnectionOK")});
    }
}

void OptionsDialogTest::closing_the_waiting_window_drops_the_test_data()
{
    QTest::addColumn<bool>("passes");
    QTest::newRow("a test that would pass") << true;
    QTest::newRow("a test that would fail") << false;
}

void OptionsDialogTest::closing_the_waiting_window_drops_the_test()
{
    QFETCH(bool, passes);
    TOptionsHarness harness;
    harness.Click("spSkinButton8");
    // Closing the waiting window ends the wait and enables the test button at once.
    harness.Waiting().close();
    QVERIFY(harness.Find<QPushButton>("spSkinButton8")->isEnabled());
    // Whether it would pass or fail, the late result shows no message, starts no lookup and adds
    // no log lines.
    harness.answerTest({passes, QStringLiteral("échec"), {QStringLiteral("ligne")}});
    QVERIFY(harness.user.asked.empty());
    QVERIFY(harness.lookups.isEmpty()); // no lookup and second test either
    QVERIFY(harness.Log().Lines().isEmpty());
}

// The program's windows share one waiting window. The retest after a failure
// shows none; when the main window's own test takes the window meanwhile,
// the end of the settings test leaves it open for that test to end.
void OptionsDialogTest::the_retest_leaves_another_windows_wait_open()
{
    TOptionsHarness harness;
    // A failed first test followed by an "AC" reply leaves the second test pending.
    harness.Click("spSkinButton8");
    harness.answerTest({false, QStringLiteral("premier échec"), {}});
    harness.answerLookup(Answered(QStringLiteral("serveur5"), QStringLiteral("AC")));
    QCOMPARE(harness.tests.size(), std::size_t{2});
    QWidget mainWindow;
    int mainDropped = 0;
    // The main window opens its own wait on the shared window, with a counter that records whether
    // that wait is dropped.
    const auto mainWait = harness.Waiting().StartWaiting(mainWindow, mainWindow, [&mainDropped] { ++mainDropped; });

    // The retest's success still shows its message but leaves the window open and waiting for the
    // main window's wait.
    harness.answerTest({true, {}, {}});
    QCOMPARE(harness.user.Texts(), QStringList{Message("strsTestConnectionOK")});
    QVERIFY(harness.Waiting().isVisible());
    QVERIFY(harness.Waiting().Waiting());
    harness.Click("fermer");
    QVERIFY2(harness.Waiting().isVisible(), "closing the dialog leaves it open too");
    // Only ending the main window's wait hides the window, and its drop callback never ran.
    harness.Waiting().EndWaiting(mainWait);
    QVERIFY(!harness.Waiting().isVisible());
    QCOMPARE(mainDropped, 0);
}

void OptionsDialogTest::a_failure_puts_the_log_in_the_log_window_data()
{
    QTest::addColumn<bool>("retest");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("logShown");
    // Without a retest the box offers Ok and Cancel; after the second test it offers Ok and Retry.
    // The button other than Ok opens the log window.
    QTest::newRow("test: OK") << false << int(QMessageBox::Ok) << false;
    QTest::newRow("test: Cancel") << false << int(QMessageBox::Cancel) << true;
    QTest::newRow("second test: OK") << true << int(QMessageBox::Ok) << false;
    QTest::newRow("second test: Retry") << true << int(QMessageBox::Retry) << true;
}

void OptionsDialogTest::a_failure_puts_the_log_in_the_log_window()
{
    QFETCH(bool, retest);
    QFETCH(int, answer);
    QFETCH(bool, logShown);
    TOptionsHarness harness;
    harness.user.answer = static_cast<QMessageBox::StandardButton>(answer);
    // An earlier line is put in the log to check that failure lines are appended after it, not put
    // in its place.
    harness.Log().AppendLines({QStringLiteral("ligne d'un test précédent")});
    // With no server the click looks up first and the reply leads to the only test; with a server
    // the first test fails, and the lookup after it leads to the retest. Either way answerLookup
    // and the last answerTest end the chain.
    if (!retest)
        harness.Find<QLineEdit>("ServeurEdit")->clear();
    harness.Click("spSkinButton8");
    if (retest)
        harness.answerTest({false, QStringLiteral("premier"), {QStringLiteral("premier test")}});
    harness.answerLookup(Answered(QStringLiteral("serveur5"), QStringLiteral("AC")));
    harness.answerTest({false, QStringLiteral("raison"), {QStringLiteral("10:00:00 - a"), QStringLiteral("10:00:01 - b")}});
    // Only the last failure asks the user, as an error; the first failure of a retest asks
    // nothing.
    QCOMPARE(harness.user.asked.size(), std::size_t{1});
    QCOMPARE(harness.user.asked.front().kind, TMessageKind::Error);
    QCOMPARE(harness.user.asked.front().buttons,
             QMessageBox::Ok | (retest ? QMessageBox::Retry : QMessageBox::Cancel));
    // Only the failure reported adds its lines, after the earlier ones.
    QCOMPARE(harness.Log().Lines(), (QStringList{QStringLiteral("ligne d'un test précédent"),
                                                 QStringLiteral("10:00:00 - a"), QStringLiteral("10:00:01 - b")}));
    QCOMPARE(harness.Log().isVisible(), logShown);
    // The button is enabled again whatever the answer was.
    QVERIFY(harness.Find<QPushButton>("spSkinButton8")->isEnabled());
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
