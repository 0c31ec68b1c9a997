// The throwaway configuration that scripts/try-local.sh opens the program
// on, under the program's own start-up, against the test peers and the fake
// of the service's web interface: its account, named by its login, passes
// the settings dialog's connection test, and the settings dialog's "Ajouter
// un compte" adds the server's second login: its test passes and "Ajouter"
// writes the account.
#include "answering_user.h"
#include "find_control.h"
#include "fake_service_web.h"
#include "test_authority.h"
#include "try_configuration.h"

#include "options/account_rules.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/datas_services.h"
#include "shell/form_sftp.h"

#include "catalogue/catalogue_tables.h"
#include "datamodule/datas.h"
#include "registry/registry_store.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited answer.
constexpr int kAnswerWaitMs = 60000;
const QString kPin = QStringLiteral("Essai-Pin-6613");

QString Message(const char *key)
{
    return MainTable().Message(QLatin1String(key), Language::Francais);
}

// The program as try-local.sh opens it, its settings dialog shown as
// "Paramètres" shows it, the user's answers to its boxes kept.
struct TTryProgram {
    TTryProgram(DataModuleEnvironment platform, const TProgramFolders &folders)
        : datas(std::move(platform)), window(DatasEnvironment(datas, folders), {QStringLiteral("explorer")}),
          options(window.OptionsDialog())
    {
        options.SetAskUser(user.Asker());
        options.LoadSettings();
        options.show();
    }

    TDatas datas;
    TFormSFTP window;
    TOptions &options;
    TAnsweringUser user;
};

} // namespace

class TryOutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsTest_ofTheTryAccountPasses();
    void settingsAddAccount_ofTheSecondLoginIsAccepted();

private:
    // The program's start-up over the try-out's folders, as try-local.sh runs it.
    DataModuleEnvironment Platform() const;
    TProgramFolders Folders() const;
    void RequirePeers() const
    {
        if (!peers_)
            QSKIP("the test sshd needs root");
    }

    QTemporaryDir root_;
    TestAuthority authority_{QStringLiteral("talvo test CA")};
    std::unique_ptr<FakeServiceWeb> service_;
    std::unique_ptr<TTestPeers> peers_;
};

void TryOutTest::initTestCase()
{
    if (geteuid() != 0)
        return;
    QVERIFY(root_.isValid());
    peers_ = std::make_unique<TTestPeers>();
    // The fake answers as the one try-local.sh starts: every login on the local server.
    service_ = std::make_unique<FakeServiceWeb>(authority_.IssueServerIdentity());
    service_->SetPostAnswer({200, "<reponse><serveur>127.0.0.1</serveur><etat>AC</etat></reponse>"});
    const QString authorityFile = root_.filePath(QStringLiteral("service-web-ca.pem"));
    QFile pem(authorityFile);
    QVERIFY(pem.open(QIODevice::WriteOnly));
    pem.write(authority_.Certificate().toPem());
    pem.close();
    TTestServers servers = peers_->Servers();
    servers.webRoot = service_->WebRoot().toString().toStdString();
    servers.webAuthority = authorityFile.toStdString();
    WriteTryConfiguration(servers, {root_.path(), kPin, QStringLiteral("FRA")});
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("data"))));
}

void TryOutTest::cleanupTestCase()
{
    peers_.reset();
}

DataModuleEnvironment TryOutTest::Platform() const
{
    return SystemDataModuleEnvironment(root_.filePath(QStringLiteral("program")),
                                       [](const QString &) { return false; });
}

TProgramFolders TryOutTest::Folders() const
{
    const DataModuleEnvironment platform = Platform();
    return {platform.besideProgramFolder, platform.userDataFolder, root_.filePath(QStringLiteral("temp"))};
}

// The dialog's test logs in with the account's name: it must be the login
// the connection uses, of the form the add-account dialog accepts.
void TryOutTest::settingsTest_ofTheTryAccountPasses()
{
    RequirePeers();
    TTryProgram program(Platform(), Folders());
    const QString name = Find<QComboBox>(program.options, "comptes")->currentText();
    QCOMPARE(name, program.datas.XMLConfig()->Get_login());
    QVERIFY2(LoginShapeValid(name), qPrintable(name));
    QCOMPARE(Find<QLineEdit>(program.options, "PasswordEdit")->text(), QLatin1String(kPasswordMask));
    Find<QPushButton>(program.options, "spSkinButton8")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!program.user.asked.empty(), kAnswerWaitMs);
    QCOMPARE(program.user.Texts(), QStringList{Message("strsTestConnectionOK")});
}

// What the README tells the user to type: the server's second login, its
// password and a PIN. The dialog is modal under the settings dialog; the
// answers below act as the user would: "Ajouter" after a passed test, and
// leaving the dialog after any other box, so that its wait ends.
void TryOutTest::settingsAddAccount_ofTheSecondLoginIsAccepted()
{
    RequirePeers();
    const TTestServers &servers = peers_->Servers();
    QVERIFY(servers.serviceLogins.size() >= 2);
    const QString login = QString::fromStdString(servers.serviceLogins.at(1));
    TTryProgram program(Platform(), Folders());
    TFAddUser &dialog = program.window.AddUserDialog();
    QStringList asked;
    dialog.SetAskUser([&dialog, &asked](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
        asked << text;
        const bool passed = text == Message("strsTestConnectionOK");
        QTimer::singleShot(0, &dialog, [&dialog, passed] {
            if (passed)
                Find<QPushButton>(dialog, "spSkinButtonAjouter")->click();
            else
                dialog.done(2);
        });
        return QMessageBox::Ok;
    });
    QTimer::singleShot(0, &dialog, [&dialog, &servers, login] {
        Find<QLineEdit>(dialog, "loginEdit")->setText(login);
        Find<QLineEdit>(dialog, "mdpEdit")->setText(QString::fromStdString(servers.password));
        Find<QLineEdit>(dialog, "pinEdit")->setText(kPin);
        Find<QPushButton>(dialog, "spSkinButton8")->click();
    });
    QTimer::singleShot(kAnswerWaitMs, &dialog, [&dialog] { dialog.done(2); });

    Find<QPushButton>(program.options, "spSkinButtonLabel3")->click(); // returns when the dialog closes
    QCOMPARE(asked, QStringList{Message("strsTestConnectionOK")});
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(Find<QComboBox>(program.options, "comptes")->currentText(), login);
    const IXMLConfMultType saved = LoadConfMult(program.datas.ConfMultFileName(), Platform().context);
    const TXMLUsersType users = saved->Get_Users();
    QCOMPARE(users.Count(), 2);
    const TXMLUserType added = users.Get_User(1);
    QCOMPARE(added.Get_nom(), login);
    QCOMPARE(added.Get_login(), login);
    QCOMPARE(added.Get_server(), QStringLiteral("127.0.0.1"));
    QCOMPARE(added.Get_motdepassecryptage(), kPin);
}

QTEST_MAIN(TryOutTest)
#include "try_out_test.moc"
