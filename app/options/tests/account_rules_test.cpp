// The rules behind the two dialogs, on documents in memory.
#include "options/account_rules.h"

#include "shell_fixture.h"

#include <QTest>

using namespace talvo;
using talvo::testing_support::TShellFixture;

// Each slot ending in _data fills the rows that QtTest feeds, one run per row, to the slot of the
// same name without the suffix; each run that needs documents builds its own TShellFixture, so no
// run sees another's edits.
class AccountRulesTest : public QObject {
    Q_OBJECT
private slots:
    void masks_keep_stored_values_only_when_untouched_data();
    void masks_keep_stored_values_only_when_untouched();
    void login_needs_exactly_one_at_sign_data();
    void login_needs_exactly_one_at_sign();
    void account_names_compare_exactly();
    void adding_reuses_only_an_inactive_single_account();
    void adding_leaves_the_active_account_alone();
    void network_choice_goes_where_each_value_belongs();
    void direct_connection_and_unticked_authentication_are_stored();
};

void AccountRulesTest::masks_keep_stored_values_only_when_untouched_data()
{
    // The password mask has eight X and the PIN mask seven; the rows check that each field keeps
    // its stored value only when it holds exactly its own mask.
    QTest::addColumn<QString>("passwordEdit");
    QTest::addColumn<QString>("pinEdit");
    QTest::addColumn<QString>("expectedPassword");
    QTest::addColumn<QString>("expectedPin");
    // Stored before each row: password "secret", PIN "1234".
    QTest::newRow("both untouched") << "XXXXXXXX" << "XXXXXXX" << "secret" << "1234";
    QTest::newRow("both edited") << "nouveau" << "9876" << "nouveau" << "9876";
    QTest::newRow("password edited only") << "nouveau" << "XXXXXXX" << "nouveau" << "1234";
    QTest::newRow("PIN edited only") << "XXXXXXXX" << "9876" << "secret" << "9876";
    // Each mask only means "untouched" in its own field.
    QTest::newRow("PIN mask typed as password") << "XXXXXXX" << "XXXXXXX" << "XXXXXXX" << "1234";
    QTest::newRow("password mask typed as PIN") << "XXXXXXXX" << "XXXXXXXX" << "secret" << "XXXXXXXX";
    // One X too many, or lower case, is no longer a mask and is stored as typed, so the match is
    // exact in length and in case.
    QTest::newRow("mask with a letter more") << "XXXXXXXXX" << "XXXXXXXX" << "XXXXXXXXX" << "XXXXXXXX";
    QTest::newRow("mask in lower case") << "xxxxxxxx" << "xxxxxxx" << "xxxxxxxx" << "xxxxxxx";
}

void AccountRulesTest::masks_keep_stored_values_only_when_untouched()
{
    QFETCH(QString, passwordEdit);
    QFETCH(QString, pinEdit);
    QFETCH(QString, expectedPassword);
    QFETCH(QString, expectedPin);
    // A fresh fixture per row; the stored password and PIN are set on its first account before the
    // edits are applied.
    TShellFixture fixture;
    TXMLUserType account = fixture.accounts->Get_Users().Get_User(0);
    account.Set_motdepasseserveur(QStringLiteral("secret"));
    account.Set_motdepassecryptage(QStringLiteral("1234"));

    // The braced edits are the server, the password field, the PIN field and the remember-password
    // flag, as the four checks below read them back.
    SaveAccountEdits(account, {QStringLiteral("serveur7"), passwordEdit, pinEdit, true});

    QCOMPARE(account.Get_motdepasseserveur(), expectedPassword);
    QCOMPARE(account.Get_motdepassecryptage(), expectedPin);
    // In every row the server and the flag are written, whatever the masks do.
    QCOMPARE(account.Get_server(), QStringLiteral("serveur7"));
    QVERIFY(account.Get_PWDSaved());
}

void AccountRulesTest::login_needs_exactly_one_at_sign_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("valid");
    // Only the count of at signs matters: one at the very start is accepted, and an empty login
    // has none.
    QTest::newRow("one") << "jean@exemple.fr" << true;
    QTest::newRow("at the start") << "@exemple.fr" << true;
    QTest::newRow("none") << "jean.exemple.fr" << false;
    QTest::newRow("two") << "jean@dupont@exemple.fr" << false;
    QTest::newRow("two together") << "jean@@exemple.fr" << false;
    QTest::newRow("empty") << "" << false;
}

void AccountRulesTest::login_needs_exactly_one_at_sign()
{
    QFETCH(QString, login);
    QFETCH(bool, valid);
    QCOMPARE(LoginShapeValid(login), valid);
}

void AccountRulesTest::account_names_compare_exactly()
{
    TShellFixture fixture;
    // The fixture holds an account named exactly "Second compte"; a change of case or a trailing
    // space makes another name.
    QVERIFY(AccountNameTaken(*fixture.accounts, QStringLiteral("Second compte")));
    QVERIFY(!AccountNameTaken(*fixture.accounts, QStringLiteral("second compte")));
    QVERIFY(!AccountNameTaken(*fixture.accounts, QStringLiteral("Second compte ")));
}

void AccountRulesTest::adding_reuses_only_an_inactive_single_account()
{
    const TNewAccount added{QStringLiteral("neuf@exemple.fr"), QStringLiteral("serveur9"), QStringLiteral("mdp"),
                            QStringLiteral("pin"), true};
    TShellFixture fixture;
    // Deleting the second account and setting the active index to -1 leaves a single inactive
    // account, which AddAccount is expected to overwrite in place rather than append to.
    fixture.accounts->Get_Users().Delete(1);
    fixture.accounts->Set_Active(-1);
    AddAccount(*fixture.accounts, added);
    // Still one account: the reused one takes the login as its name as well as its login, and the
    // active index stays -1.
    QCOMPARE(fixture.accounts->Get_Users().Count(), 1);
    const TXMLUserType reused = fixture.accounts->Get_Users().Get_User(0);
    QCOMPARE(reused.Get_nom(), added.login);
    QCOMPARE(reused.Get_login(), added.login);
    QCOMPARE(reused.Get_server(), added.server);
    QCOMPARE(reused.Get_motdepasseserveur(), added.password);
    QCOMPARE(reused.Get_motdepassecryptage(), added.pin);
    QVERIFY(reused.Get_PWDSaved());
    QCOMPARE(fixture.accounts->Get_Active(), -1);

    // The same single account, left active (the fixture's active index is 0): the new one is
    // appended after it and the first keeps its name.
    TShellFixture active;
    active.accounts->Get_Users().Delete(1);
    AddAccount(*active.accounts, added);
    QCOMPARE(active.accounts->Get_Users().Count(), 2);
    QCOMPARE(active.accounts->Get_Users().Get_User(0).Get_nom(), QStringLiteral("Compte de test"));
    QCOMPARE(active.accounts->Get_Users().Get_User(1).Get_nom(), added.login);
}

void AccountRulesTest::adding_leaves_the_active_account_alone()
{
    TShellFixture fixture;
    // The active account's server is marked so that any change to it would show.
    fixture.accounts->Get_Users().Get_User(0).Set_server(QStringLiteral("actif"));
    AddAccount(*fixture.accounts, {QStringLiteral("neuf@exemple.fr"), QStringLiteral("autre"), QStringLiteral("m"),
                                   QStringLiteral("p"), false});
    // With two accounts before, the new one lands at index 2; the active index, the active account
    // and the working settings' server stay as they were.
    QCOMPARE(fixture.accounts->Get_Active(), 0);
    QCOMPARE(fixture.accounts->Get_Users().Get_User(0).Get_server(), QStringLiteral("actif"));
    QCOMPARE(fixture.settings->Get_server(), QStringLiteral("127.0.0.1"));
    QCOMPARE(fixture.accounts->Get_Users().Get_User(2).Get_server(), QStringLiteral("autre"));
}

void AccountRulesTest::network_choice_goes_where_each_value_belongs()
{
    TShellFixture fixture;
    // The working settings' port is set apart from the chosen 443 so the checks can tell which
    // document the port went to.
    fixture.settings->Set_Port(22);
    TNetworkChoice choice;
    choice.port = 443;
    choice.socksType = 2;
    choice.socksServer = QStringLiteral("proxy.local");
    choice.socksPort = 1081;
    choice.socksAuth = true;
    choice.socksUserName = QStringLiteral("utilisateur");
    choice.socksPassword = QStringLiteral("motdepasse");
    // The checks below show SaveNetworkChoice writing the port into the accounts document only,
    // and every SOCKS value into both documents.
    SaveNetworkChoice(*fixture.accounts, *fixture.settings, choice);

    QCOMPARE(fixture.accounts->Get_Port(), 443);
    QCOMPARE(fixture.settings->Get_Port(), 22); // the connection's port is the working settings' own
    QCOMPARE(fixture.accounts->Get_SocksType(), 2);
    QCOMPARE(fixture.settings->Get_SocksType(), 2);
    QCOMPARE(fixture.accounts->Get_SocksServer(), choice.socksServer);
    QCOMPARE(fixture.settings->Get_SocksServer(), choice.socksServer);
    QCOMPARE(fixture.accounts->Get_SocksPort(), 1081);
    QCOMPARE(fixture.settings->Get_SocksPort(), 1081);
    QVERIFY(fixture.accounts->Get_SocksAuth());
    QVERIFY(fixture.settings->Get_SocksAuth());
    QCOMPARE(fixture.accounts->Get_SocksUserName(), choice.socksUserName);
    QCOMPARE(fixture.settings->Get_SocksUserName(), choice.socksUserName);
    QCOMPARE(fixture.accounts->Get_SocksPassword(), choice.socksPassword);
    QCOMPARE(fixture.settings->Get_SocksPassword(), choice.socksPassword);
}

void AccountRulesTest::direct_connection_and_unticked_authentication_are_stored()
{
    TShellFixture fixture;
    TNetworkChoice proxy;
    proxy.socksType = 1;
    proxy.socksServer = QStringLiteral("proxy.local");
    proxy.socksAuth = true;
    proxy.socksUserName = QStringLiteral("u");
    // A proxy choice is saved first, so the default choice that follows has values to overwrite.
    SaveNetworkChoice(*fixture.accounts, *fixture.settings, proxy);

    // A default-constructed choice carries type 0 and authentication off; both documents take
    // them.
    SaveNetworkChoice(*fixture.accounts, *fixture.settings, TNetworkChoice{});
    QCOMPARE(fixture.accounts->Get_SocksType(), 0);
    QCOMPARE(fixture.settings->Get_SocksType(), 0);
    QVERIFY(!fixture.accounts->Get_SocksAuth());
    QVERIFY(!fixture.settings->Get_SocksAuth());
    // What the direct connection does not use is left as it was.
    QCOMPARE(fixture.accounts->Get_SocksServer(), QStringLiteral("proxy.local"));
    QCOMPARE(fixture.accounts->Get_SocksUserName(), QStringLiteral("u"));
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(AccountRulesTest)
#include "account_rules_test.moc"
