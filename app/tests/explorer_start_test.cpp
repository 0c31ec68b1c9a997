// The program's start as main runs it, on damaged files: whatever the per-user
// store, "config.cfg", "explorer.cfg" or the journal hold, nothing leaves the
// start and the program shows its window, or its first-start dialog when the
// active account's PIN cannot be had. Each start has private configuration
// and data folders.
#include "options/add_user_dialog.h"
#include "shell/explorer_start.h"

#include "accounts/accounts_document.h"
#include "bindings/settings_context.h"
#include "journal/journal_name.h"
#include "registry/registry_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace talvo;

namespace {

// Which of the four files a row damages; DamagedPath maps each one to its place.
enum class TDamaged { Store, Settings, Accounts, Journal };
// What the start must end up showing; the two values are told apart at the end of the test
// function.
enum class TShown { Window, FirstStartDialog };
// Stands for a folder where the file should be.
const QByteArray kFolder = "<a folder>";

// The file's place below the private configuration and data folders.
QString DamagedPath(TDamaged file, const QString &config, const QString &data)
{
    // The store and the accounts file lie below the configuration folder, and the settings and the
    // journal below the data folder.
    switch (file) {
    case TDamaged::Store:
        return config + QStringLiteral("/talvo Backup/registry.ini");
    case TDamaged::Settings:
        return data + QStringLiteral("/talvo Backup/config.cfg");
    case TDamaged::Accounts:
        return config + QStringLiteral("/talvo Explorer/explorer.cfg");
    case TDamaged::Journal:
        // The journal name is built from today's date, so the damaged journal is the one this
        // start reads.
        return data + QStringLiteral("/talvo Backup/journal/") + JournalBaseName(QDate::currentDate());
    }
    // Reached only for a value outside the enum, which gives an empty path.
    return {};
}

void Put(const QString &path, const QByteArray &contents)
{
    // Parent folders are made first in every case, so even the folder marker ends up at the exact
    // place of the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The marker puts a folder where the program expects a file.
    if (contents == kFolder) {
        QDir().mkpath(path);
        return;
    }
    QFile file(path);
    // A failed open records the failure and returns from Put only, so nothing is written.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// One account, active, with its PIN sealed under the built-in key.
void PutUsableAccount(const QString &path)
{
    // The document is built over a store at a separate path, so the store under test plays no part
    // in writing the accounts.
    const RegistryStore noStore(path + QStringLiteral(".no-store"));
    const IXMLConfMultType accounts = NewConfMult(SettingsContext::FromStore(noStore));
    TXMLUserType account = accounts->Get_Users().Add();
    account.Set_nom(QStringLiteral("jean@exemple.fr"));
    account.Set_login(QStringLiteral("jean@exemple.fr"));
    account.Set_motdepassecryptage(QStringLiteral("1234"));
    // Index 0 is the account just added.
    accounts->Set_Active(0);
    QDir().mkpath(QFileInfo(path).absolutePath());
    accounts->SaveTo(path);
}

} // namespace

class ExplorerStartTest : public QObject {
    Q_OBJECT
private slots:
    void damagedFilesNeverStopTheStart_data();
    void damagedFilesNeverStopTheStart();
};

void ExplorerStartTest::damagedFilesNeverStopTheStart_data()
{
    QTest::addColumn<TDamaged>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<TShown>("shown");
    using enum TDamaged;
    using enum TShown;
    // Older settings with a non-ASCII mail password that the start cannot unseal; the row expects
    // the window anyway.
    const QByteArray older = "<config><TypeCrypt>128</TypeCrypt><login>jean</login>"
                             "<MailSMTPPassword>has\xc5\x82o</MailSMTPPassword></config>";

    // The only store row that expects the first-start dialog: with this damaged key the active
    // account's PIN cannot be had.
    QTest::newRow("store: hidden key with a comma") << Store << QByteArray("[Secrets]\nSettingsKeyConstant=41, 42\n")
                                                    << FirstStartDialog;
    QTest::newRow("store: service domain with a comma") << Store << QByteArray("[Service]\nDomain=a, b\n") << Window;
    QTest::newRow("store: pass phrase of another type")
        << Store << QByteArray("[Secrets]\nSettingsKeyPassPhrase=@ByteArray(x)\n") << Window;
    QTest::newRow("store: domain of another type") << Store << QByteArray("[Service]\nDomain=@Invalid()\n") << Window;
    QTest::newRow("store: pathconf of another type") << Store << QByteArray("pathconf=@Variant(\\0)\n") << Window;
    // The test function replaces %root% with the temporary root's path.
    QTest::newRow("store: pathconf with ; and ,") << Store << QByteArray("pathconf=%root%/Dupont, M;x\n") << Window;
    QTest::newRow("store: sealed fall-backs not hexadecimal")
        << Store << QByteArray("user=x\nCrypt256=zz\nPassword=\"q, r\"\nServeur=a;b\n") << Window;
    // The explicit length of 9 keeps the bytes after the embedded zero, which would otherwise end
    // the literal.
    QTest::newRow("store: not text") << Store << QByteArray("\xff\xfe\0\x01[=\n=", 9) << Window;
    QTest::newRow("store: a folder") << Store << kFolder << Window;
    QTest::newRow("config: not XML") << Settings << QByteArray("<config><login>") << Window;
    QTest::newRow("config: empty") << Settings << QByteArray() << Window;
    QTest::newRow("config: another root") << Settings << QByteArray("<autre><login>x</login></autre>") << Window;
    QTest::newRow("config: older, mail password unsealable") << Settings << older << Window;
    QTest::newRow("config: numbers out of range")
        << Settings
        << QByteArray("<config><TypeCrypt>99999999999999999999</TypeCrypt><AttemptsMax>-1e99</AttemptsMax>"
                      "<Port>x</Port><langue><b/></langue><LastUpdate>99/99/9999</LastUpdate></config>")
        << Window;
    QTest::newRow("config: a folder") << Settings << kFolder << Window;
    // Every accounts row expects the dialog, since damaging explorer.cfg leaves no usable active
    // account.
    QTest::newRow("accounts: not XML") << Accounts << QByteArray("not xml") << FirstStartDialog;
    QTest::newRow("accounts: users holding text")
        << Accounts << QByteArray("<config><Users>text</Users><Active>0</Active></config>") << FirstStartDialog;
    QTest::newRow("accounts: active past the accounts, PIN not hexadecimal")
        << Accounts
        << QByteArray("<config><Active>7</Active><Users><User nom=\"a\"><motdepassecryptage256>zz"
                      "</motdepassecryptage256></User></Users></config>")
        << FirstStartDialog;
    QTest::newRow("accounts: values holding elements")
        << Accounts
        << QByteArray("<config><Active><x/></Active><ImportConfig><y/></ImportConfig><Users><User nom=\"a\">"
                      "<login><b/></login><server><c/></server></User></Users></config>")
        << FirstStartDialog;
    QTest::newRow("accounts: a folder") << Accounts << kFolder << FirstStartDialog;
    QTest::newRow("journal: not XML") << Journal << QByteArray("<journal><JTaches>") << Window;
    QTest::newRow("journal: another root") << Journal << QByteArray("<config/>") << Window;
    QTest::newRow("journal: a folder") << Journal << kFolder << Window;
}

void ExplorerStartTest::damagedFilesNeverStopTheStart()
{
    QFETCH(TDamaged, file);
    QFETCH(QByteArray, contents);
    QFETCH(TShown, shown);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString config = root.filePath(QStringLiteral("config"));
    const QString data = root.filePath(QStringLiteral("data"));
    // Points the per-user configuration and data folders into the temporary root, before the start
    // reads any of them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // Every row starts from a usable account, so only the damaged file differs.
    PutUsableAccount(DamagedPath(TDamaged::Accounts, config, data));
    // Removed first so that a folder can take its place in the "a folder" row.
    if (file == TDamaged::Accounts)
        QFile::remove(DamagedPath(file, config, data));
    // replace changes contents in place; only the pathconf row holds %root%.
    Put(DamagedPath(file, config, data), contents.replace("%root%", QFile::encodeName(root.path())));

    QStringList questions;
    // The question callback records each question and answers no, so any question the start asks
    // fails the check at the end.
    const std::optional<TExplorerProgram> program = StartExplorer(
        {root.filePath(QStringLiteral("program")), root.filePath(QStringLiteral("temp")), {QStringLiteral("explorer")},
         [&questions](const QString &question) {
             questions += question;
             return false;
         }});
    // An empty optional means the start stopped.
    QVERIFY(program);
    // The window asks for a first account in a call it queues when shown.
    QCoreApplication::sendPostedEvents();
    QVERIFY(program->window->isVisible());
    // The dialog is visible exactly in the rows that expect the first-start dialog.
    QCOMPARE(program->window->AddUserDialog().isVisible(), shown == TShown::FirstStartDialog);
    QVERIFY(questions.isEmpty());
}

QTEST_MAIN(ExplorerStartTest)
#include "explorer_start_test.moc"
