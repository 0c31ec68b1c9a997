// The main window over the program's own data module: the services it is
// given outlive nothing they do not own, and each account dialog looks
// logins up on its own. The service's web interface is the fake on loopback,
// named by a per-user store in a private configuration folder.
#include "answering_user.h"
#include "find_control.h"
#include "fake_service_web.h"
#include "test_authority.h"

#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/datas_services.h"
#include "shell/form_sftp.h"

#include "catalogue/catalogue_tables.h"
#include "datamodule/datas.h"
#include "registry/registry_store.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited state.
constexpr int kAnswerWaitMs = 30000;

} // namespace

class DatasServicesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aSessionKeepsTheResolvedAddressAfterTheDataModule();
    void bothAccountDialogsLookUpAtOnce();

private:
    // The start-up's platform: private folders, the store below, every
    // server name resolving to one address, no import.
    DataModuleEnvironment Platform() const;
    TProgramFolders Folders() const;

    QTemporaryDir root_;
    TestAuthority authority_{QStringLiteral("talvo test CA")};
    std::unique_ptr<FakeServiceWeb> service_;
};

void DatasServicesTest::initTestCase()
{
    QVERIFY(root_.isValid());
    // The per-user store the program reads lives below this folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_.filePath(QStringLiteral("config"))));
    QDir(root_.path()).mkpath(QStringLiteral("beside"));
    QDir(root_.path()).mkpath(QStringLiteral("data/talvo Backup/journal"));
    service_ = std::make_unique<FakeServiceWeb>(authority_.IssueServerIdentity());
    const QString pem = root_.filePath(QStringLiteral("ca.pem"));
    QFile file(pem);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(authority_.Certificate().toPem());
    file.close();
    const RegistryStore store(RegistryStore::DefaultPath());
    QVERIFY(store.Write(QStringLiteral("Service/WebRoot"), service_->WebRoot().toString()));
    QVERIFY(store.Write(QStringLiteral("Service/WebAuthorities"), pem));
    // One account, active: its server is resolved at start.
    const IXMLConfMultType accounts = NewConfMult(SettingsContext::FromStore(store));
    TXMLUserType account = accounts->Get_Users().Add();
    account.Set_nom(QStringLiteral("jean@exemple.fr"));
    account.Set_login(QStringLiteral("jean@exemple.fr"));
    account.Set_server(QStringLiteral("sftp1"));
    accounts->Set_Active(0);
    accounts->SaveTo(root_.filePath(QStringLiteral("beside/explorer.cfg")));
}

DataModuleEnvironment DatasServicesTest::Platform() const
{
    DataModuleEnvironment environment;
    environment.besideProgramFolder = root_.filePath(QStringLiteral("beside")) + u'/';
    environment.userDataFolder = root_.filePath(QStringLiteral("data"));
    environment.context = SettingsContext::FromStore(RegistryStore(RegistryStore::DefaultPath()));
    environment.today = [] { return QDate(2026, 12, 11); };
    environment.resolveHost = [](const QString &) { return QStringList{QStringLiteral("192.0.2.7")}; };
    environment.resolveTimeout = std::chrono::hours(1);
    environment.askImport = [](const QString &) { return false; };
    return environment;
}

TProgramFolders DatasServicesTest::Folders() const
{
    return {root_.filePath(QStringLiteral("beside")), root_.filePath(QStringLiteral("data")),
            root_.filePath(QStringLiteral("temp"))};
}

// A connection test may end after the program's end has freed the data
// module: the session it was given still holds the address, not a place in
// the freed module.
void DatasServicesTest::aSessionKeepsTheResolvedAddressAfterTheDataModule()
{
    auto datas = std::make_unique<TDatas>(Platform());
    QVERIFY(datas->ServerResolution().valid());
    datas->ServerResolution().wait();
    const TSessionContext context = DatasEnvironment(*datas, Folders()).sessionContext();
    datas.reset();
    QVERIFY(context.serverIP);
    QCOMPARE(context.serverIP->Get(), QStringLiteral("192.0.2.7"));
}

// The settings dialog and the add-account dialog each ask the service at
// the same time: both get their answer (an inactive account), and both test
// buttons come back. The settings dialog names both documents it edits.
void DatasServicesTest::bothAccountDialogsLookUpAtOnce()
{
    service_->SetPostAnswer({200, "<reponse><serveur>sftp5</serveur><etat>SU</etat></reponse>"});
    TDatas datas(Platform());
    TFormSFTP window(DatasEnvironment(datas, Folders()), {QStringLiteral("explorer")});

    TOptions &options = window.OptionsDialog();
    TAnsweringUser optionsUser;
    options.SetAskUser(optionsUser.Asker());
    options.LoadSettings();
    options.show();
    QCOMPARE(Find<QLabel>(options, "Image1")->toolTip(),
             datas.ConfMultFileName() + u'\n' + datas.ConfigFileName());
    Find<QLineEdit>(options, "ServeurEdit")->clear();
    TFAddUser &addUser = window.AddUserDialog();
    TAnsweringUser addUserUser;
    addUser.SetAskUser(addUserUser.Asker());
    Find<QLineEdit>(addUser, "loginEdit")->setText(QStringLiteral("paul@exemple.fr"));

    // Both lookups are under way before either can be answered.
    Find<QPushButton>(options, "spSkinButton8")->click();
    Find<QPushButton>(addUser, "spSkinButton8")->click();

    QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>(options, "spSkinButton8")->isEnabled(), kAnswerWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>(addUser, "spSkinButton8")->isEnabled(), kAnswerWaitMs);
    const QString inactive = MainTable().Message(QStringLiteral("strsCompteInactif"), Language::Francais);
    QCOMPARE(optionsUser.Texts(), QStringList{inactive});
    QCOMPARE(addUserUser.Texts(), QStringList{inactive});
}

QTEST_MAIN(DatasServicesTest)
#include "datas_services_test.moc"
