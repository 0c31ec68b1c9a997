// The data module's start-up, headless, one scenario per row: what is on
// disk before, the answer to the import question, and what must hold after.
#include "datamodule/tests/datamodule_test_support.h"

#include "qstring_printer.h"
#include "registry/secret_settings.h"
#include "tests/test_support.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace talvo {
namespace {

using test::DataModuleSandbox;
using test::TestAccount;

// Collects the nom of each user in document order; used both on the in-memory accounts and on the
// file reloaded from disk.
QStringList AccountNames(const TXMLConfMultType &accounts)
{
    QStringList names;
    const TXMLUsersType users = accounts.Get_Users();
    for (int index = 0; index < users.Count(); ++index) {
        names += users.Get_User(index).Get_nom();
    }
    return names;
}

// Reloads explorer.cfg from disk with a context without store, so the checks see what start-up
// saved, not what it holds in memory.
QStringList SavedAccountNames(const DataModuleSandbox &sandbox)
{
    return AccountNames(*LoadConfMult(sandbox.ExplorerPath(), test::ContextWithoutStore()));
}

// "config.cfg" of the older form ("TypeCrypt" as given, none when empty):
// a PIN sealed under RIPEMD-128 only and a mail password kept in plain
// text, which cannot be sealed when it holds a letter outside Windows-1252.
void WriteOlderConfig(const DataModuleSandbox &sandbox, const QString &typeCrypt, const QString &mailPassword)
{
    const QString sealed = test::SealWithBuiltInKey(QStringLiteral("1234-PIN"), TKeyHash::RipeMD128);
    // An empty typeCrypt leaves the element out entirely rather than writing it empty.
    const QString typeElement =
        typeCrypt.isEmpty() ? QString() : QStringLiteral("<TypeCrypt>%1</TypeCrypt>").arg(typeCrypt);
    // The three-argument arg replaces %1, %2 and %3 in one pass, so a percent sign inside the mail
    // password is not substituted again.
    test::WriteFile(sandbox.ConfigPath(),
                    QStringLiteral("<config>%1<login>alice</login><server>sftp7</server>"
                                   "<motdepassecryptage>%2</motdepassecryptage>"
                                   "<MailSMTPPassword>%3</MailSMTPPassword>"
                                   "<taches><tache><nom>Documents</nom></tache></taches></config>")
                        .arg(typeElement, sealed, mailPassword)
                        .toUtf8());
}

// The older document was kept, not set aside: the backup program's account
// and tasks are still there, and the PIN has its RIPEMD-256 form.
void ExpectOlderConfigKeptAndResealed(const DataModuleSandbox &sandbox)
{
    // No file starting with config.cfg.corrupt- means start-up accepted the older document instead
    // of setting it aside.
    EXPECT_TRUE(
        DataModuleSandbox::FilesStartingWith(sandbox.SettingsFolder(), QStringLiteral("config.cfg.corrupt-"))
            .isEmpty());
    const QByteArray saved = test::ReadFile(sandbox.ConfigPath());
    EXPECT_TRUE(saved.contains("<motdepassecryptage256>")) << saved.constData();
    // Reloading must give back the login, the single task and the PIN as first sealed, so
    // resealing lost nothing.
    const IXMLConfigType reloaded = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
    EXPECT_EQ(reloaded->Get_login(), QStringLiteral("alice"));
    EXPECT_EQ(reloaded->Get_taches().Count(), 1);
    EXPECT_EQ(reloaded->Get_motdepassecryptage(), QStringLiteral("1234-PIN"));
}

// The checks call this and SealedPin again and look for the result in the saved file, so the test
// needs sealing to give the same text on every call.
QString SealedServerPassword()
{
    return test::SealWithBuiltInKey(QStringLiteral("server-pw"), TKeyHash::RipeMD128);
}

QString SealedPin()
{
    return test::SealWithBuiltInKey(QStringLiteral("1234-PIN"), TKeyHash::RipeMD128);
}

// Sealed texts that no longer open: an unknown mode in the header, and a
// payload shorter than the header says.
QString WithUnknownMode(const QString &sealedText)
{
    // Overwrites the two characters at index 32 with "FF"; the checks expect start-up to meet this
    // as a mode it does not know.
    constexpr qsizetype kModeDigit = 2 * 16;
    return QString(sealedText).replace(kModeDigit, 2, QStringLiteral("FF"));
}

QString CutShort(const QString &sealedText)
{
    // Drops the last two characters, so the payload is shorter than the header announces.
    return sealedText.chopped(2);
}

// "config.cfg" of the older form with the connection password stored as
// given, a PIN sealed under RIPEMD-128 and an empty global password.
void WriteOlderConfigWithServerPassword(const DataModuleSandbox &sandbox, const QString &storedServerPassword)
{
    // Unlike WriteOlderConfig, TypeCrypt is always 128 here and the global password is an empty
    // element, which lets the checks tell a really empty password from one that fails to open.
    test::WriteFile(sandbox.ConfigPath(),
                    QStringLiteral("<config><TypeCrypt>128</TypeCrypt><login>alice</login>"
                                   "<motdepasseserveur>%1</motdepasseserveur>"
                                   "<motdepassecryptage>%2</motdepassecryptage>"
                                   "<motdepasseglobal/></config>")
                        .arg(storedServerPassword, SealedPin())
                        .toUtf8());
}

// A password that was not written again was saved back as it was stored,
// with no "256" form (reading may add it empty).
void ExpectKeptAsStored(const QByteArray &saved, const QString &element, const QString &stored)
{
    // For motdepasseserveur this looks for "<motdepasseserveur>stored</motdepasseserveur>" and
    // rules out "<motdepasseserveur256>"; an empty self-closing "<motdepasseserveur256/>" does not
    // contain that probe, so it passes.
    const QString open = u'<' + element;
    EXPECT_TRUE(saved.contains((open + u'>' + stored + QStringLiteral("</") + element + u'>').toUtf8()))
        << saved.constData();
    EXPECT_FALSE(saved.contains((open + QStringLiteral("256>")).toUtf8())) << saved.constData();
}

// A password that did not open was kept as stored, and "TypeCrypt" stays so
// that the next start tries again.
void ExpectServerPasswordKeptAsStored(const DataModuleSandbox &sandbox, const QString &storedServerPassword)
{
    const QByteArray saved = test::ReadFile(sandbox.ConfigPath());
    ExpectKeptAsStored(saved, QStringLiteral("motdepasseserveur"), storedServerPassword);
    // The global-password probe that follows ends without '>', so both an empty and a filled 256
    // element satisfy it.
    EXPECT_TRUE(saved.contains("<TypeCrypt>128</TypeCrypt>")) << saved.constData();
    // A really empty password is no password that fails to open: it is resealed.
    EXPECT_TRUE(saved.contains("<motdepasseglobal256")) << saved.constData();
}

// One scenario: name labels the test instance, arrange prepares the sandbox before TDatas exists,
// and check inspects the sandbox and the constructed TDatas afterwards.
struct StartupCase {
    const char *name;
    std::function<void(DataModuleSandbox &)> arrange;
    std::function<void(DataModuleSandbox &, TDatas &)> check;
};

// Lets gtest print a failing parameter by its name instead of a raw byte dump of the struct.
void PrintTo(const StartupCase &row, std::ostream *os)
{
    *os << row.name;
}

// An older document whose connection password is stored damaged as given.
StartupCase DamagedServerPasswordCase(const char *name, QString (*damage)(const QString &sealedText))
{
    // Both lambdas capture the damage function and apply it to a freshly sealed password, so
    // arrange writes and check expects the same damaged text.
    return {name,
            [damage](DataModuleSandbox &sandbox) {
                WriteOlderConfigWithServerPassword(sandbox, damage(SealedServerPassword()));
            },
            [damage](DataModuleSandbox &sandbox, TDatas &) {
                ExpectServerPasswordKeptAsStored(sandbox, damage(SealedServerPassword()));
                const QByteArray saved = test::ReadFile(sandbox.ConfigPath());
                // The PIN is still resealed to its 256 form and opens to its original value, so
                // one password that does not open does not stop the others.
                EXPECT_TRUE(saved.contains("<motdepassecryptage256>")) << saved.constData();
                const IXMLConfigType reloaded = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
                EXPECT_EQ(reloaded->Get_motdepassecryptage(), QStringLiteral("1234-PIN"));
            }};
}

// Every row runs in its own sandbox through the Startup fixture further down.
const StartupCase kCases[] = {
    {"FirstStartWithNothing", [](DataModuleSandbox &) {},
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         // With nothing on disk there is nothing to import, so no question is asked.
         EXPECT_TRUE(sandbox.questions.isEmpty());
         ASSERT_TRUE(QFile::exists(sandbox.ConfigPath()));
         const IXMLConfigType written = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
         // The new config.cfg is written in the 256 form; its language is DEU on disk while the
         // in-memory settings report FRA, and both are pinned.
         EXPECT_EQ(written->Get_TypeCrypt(), 256);
         EXPECT_EQ(written->Get_langue(), QStringLiteral("DEU"));
         ASSERT_TRUE(QFile::exists(sandbox.ExplorerPath()));
         EXPECT_TRUE(SavedAccountNames(sandbox).isEmpty());
         // No accounts means an active index of -1, both saved and in memory.
         EXPECT_EQ(LoadConfMult(sandbox.ExplorerPath(), test::ContextWithoutStore())->Get_Active(), -1);
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), -1);
         EXPECT_EQ(datas.XMLConfig()->Get_langue(), QStringLiteral("FRA"));
         EXPECT_TRUE(QFile::exists(sandbox.JournalPath()));
         // Without an account no server lookup is started, so the resolution object is not valid
         // and the IP is empty.
         EXPECT_FALSE(datas.ServerResolution().valid());
         EXPECT_TRUE(datas.ServerIP().Get().isEmpty());
     }},
    {"ImportAccepted",
     [](DataModuleSandbox &sandbox) {
         sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"));
         // The sandbox answers the import question with yes.
         sandbox.importAnswer = true;
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         ASSERT_EQ(sandbox.questions.size(), 1);
         // The question is in French, starts with the catalogue text and names config.cfg's path
         // in parentheses.
         EXPECT_TRUE(sandbox.questions[0].contains(QStringLiteral("(") + sandbox.ConfigPath() + u')'));
         EXPECT_TRUE(sandbox.questions[0].startsWith(QStringLiteral("Un fichier de configuration")));
         // The imported account is the only one, is active at index 0, and is saved to
         // explorer.cfg as well.
         EXPECT_EQ(AccountNames(*datas.XMLConfMult()), QStringList{QStringLiteral("alice")});
         EXPECT_EQ(SavedAccountNames(sandbox), QStringList{QStringLiteral("alice")});
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), 0);
         const TXMLUserType imported = datas.XMLConfMult()->Get_Users().Get_User(0);
         EXPECT_EQ(imported.Get_motdepassecryptage(), QStringLiteral("pin-alice"));
         EXPECT_EQ(imported.Get_server(), QStringLiteral("sftp7.talvo.example"));
         // After an import the settings and the import source are the same object.
         EXPECT_EQ(datas.XMLConfig(), datas.XMLConfigImport());
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("alice"));
         // Waits for the background lookup before reading which names were resolved and the IP it
         // set.
         datas.ServerResolution().wait();
         EXPECT_EQ(sandbox.ResolvedNames(), QStringList{QStringLiteral("sftp7.talvo.example")});
         EXPECT_EQ(datas.ServerIP().Get(), QStringLiteral("192.0.2.7"));
     }},
    {"ImportRefused",
     [](DataModuleSandbox &sandbox) {
         sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"));
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         // Without importAnswer set the question is answered no: it is still asked once, but
         // nothing is imported and the login stays empty.
         EXPECT_EQ(sandbox.questions.size(), 1);
         EXPECT_TRUE(AccountNames(*datas.XMLConfMult()).isEmpty());
         EXPECT_TRUE(SavedAccountNames(sandbox).isEmpty());
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), -1);
         EXPECT_TRUE(datas.XMLConfig()->Get_login().isEmpty());
         EXPECT_EQ(datas.XMLConfig()->Get_langue(), QStringLiteral("FRA"));
         EXPECT_FALSE(datas.ServerResolution().valid());
     }},
    {"ImportConfigSetRefreshesTheMatchingAccount",
     [](DataModuleSandbox &sandbox) {
         sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"));
         // Accounts are given as name, login and server; the active index is 1 and the last
         // argument turns on ImportConfig, as the check reads back.
         sandbox.WriteAccounts({{QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("sftp1")},
                                {QStringLiteral("alice"), QStringLiteral("old"), QStringLiteral("sftp2")}},
                               1, true);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_TRUE(sandbox.questions.isEmpty());
         EXPECT_EQ(SavedAccountNames(sandbox), (QStringList{QStringLiteral("bob"), QStringLiteral("alice")}));
         // The account whose name matches config.cfg's login keeps its place and takes its login
         // and server from config.cfg.
         const TXMLUserType alice = datas.XMLConfMult()->Get_Users().Get_User(1);
         EXPECT_EQ(alice.Get_login(), QStringLiteral("alice"));
         EXPECT_EQ(alice.Get_server(), QStringLiteral("sftp7.talvo.example"));
         EXPECT_TRUE(datas.XMLConfMult()->Get_ImportConfig());
         EXPECT_EQ(datas.XMLConfig(), datas.XMLConfigImport());
         EXPECT_EQ(datas.XMLConfig()->Get_server(), QStringLiteral("sftp7.talvo.example"));
         EXPECT_EQ(datas.XMLConfig()->Get_langue(), QStringLiteral("ITA"));
     }},
    {"ImportConfigSetWithoutMatchAddsAnAccount",
     [](DataModuleSandbox &sandbox) {
         sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"));
         // No account is named after config.cfg's login, so a new one is appended after the
         // existing one while the active index stays 0.
         sandbox.WriteAccounts({{QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("sftp1")}}, 0,
                               true);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_EQ(SavedAccountNames(sandbox), (QStringList{QStringLiteral("bob"), QStringLiteral("alice")}));
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), 0);
         // The active account is copied over the imported settings.
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("bob"));
     }},
    {"EmptyAndPlaceholderNamesRemoved",
     [](DataModuleSandbox &sandbox) {
         // An empty name and the placeholder name are dropped on start and the file is saved;
         // carol, active at index 2, moves to index 0.
         sandbox.WriteAccounts(
             {{QString(), QStringLiteral("x"), QStringLiteral("sftp1")},
              {QLatin1String(kPlaceholderAccountName), QStringLiteral("y"), QStringLiteral("sftp1")},
              {QStringLiteral("carol"), QStringLiteral("carol"), QStringLiteral("sftp3")}},
             2);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_EQ(SavedAccountNames(sandbox), QStringList{QStringLiteral("carol")});
         EXPECT_EQ(LoadConfMult(sandbox.ExplorerPath(), test::ContextWithoutStore())->Get_Active(), 0);
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("carol"));
     }},
    {"RemovingTheFirstShiftsTheActiveIndex",
     [](DataModuleSandbox &sandbox) {
         // Dropping the entry before the active one shifts the index from 1 to 0, so it still
         // points at the same account.
         sandbox.WriteAccounts({{QString(), QStringLiteral("x"), QStringLiteral("sftp1")},
                                {QStringLiteral("dave"), QStringLiteral("dave"), QStringLiteral("sftp4")}},
                               1);
     },
     [](DataModuleSandbox &, TDatas &datas) {
         EXPECT_EQ(AccountNames(*datas.XMLConfMult()), QStringList{QStringLiteral("dave")});
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), 0);
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("dave"));
     }},
    {"ActiveIndexOutOfRangeSelectsTheFirst",
     [](DataModuleSandbox &sandbox) {
         // Index 5 with two accounts falls back to 0, and the lookup then targets the first
         // account's server.
         sandbox.WriteAccounts({{QStringLiteral("erin"), QStringLiteral("erin"), QStringLiteral("sftp5")},
                                {QStringLiteral("frank"), QStringLiteral("frank"), QStringLiteral("sftp6")}},
                               5);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), 0);
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("erin"));
         datas.ServerResolution().wait();
         EXPECT_EQ(sandbox.ResolvedNames(), QStringList{QStringLiteral("sftp5.talvo.example")});
     }},
    {"CorruptConfigSetAsideAndReplaced",
     [](DataModuleSandbox &sandbox) { test::WriteFile(sandbox.ConfigPath(), "<config><login>"); },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         // A truncated config.cfg cannot be read: it is renamed with a config.cfg.corrupt- prefix
         // and a new 256-form config.cfg replaces it.
         EXPECT_EQ(DataModuleSandbox::FilesStartingWith(sandbox.SettingsFolder(),
                                                        QStringLiteral("config.cfg.corrupt-"))
                       .size(),
                   1);
         EXPECT_EQ(LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore())->Get_TypeCrypt(), 256);
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), -1);
     }},
    {"CorruptAccountsSetAsideAndEmptyInMemory",
     [](DataModuleSandbox &sandbox) {
         sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"));
         // A readable config.cfg with an unreadable explorer.cfg gives no import question, because
         // the file exists.
         test::WriteFile(sandbox.ExplorerPath(), "not xml at all");
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_TRUE(sandbox.questions.isEmpty());
         // The broken accounts file is set aside in the Beside() folder, not in the settings
         // folder.
         EXPECT_EQ(
             DataModuleSandbox::FilesStartingWith(sandbox.Beside(), QStringLiteral("explorer.cfg.corrupt-"))
                 .size(),
             1);
         // The accounts start empty in memory with no active account.
         EXPECT_TRUE(AccountNames(*datas.XMLConfMult()).isEmpty());
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), -1);
     }},
    {"CorruptJournalSetAsideAndMadeFromTheTasks",
     [](DataModuleSandbox &sandbox) {
         // config.cfg lists two tasks and the journal is truncated.
         sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"),
                             {QStringLiteral("Documents"), QStringLiteral("Photos")});
         test::WriteFile(sandbox.JournalPath(), "<journal><JTaches>");
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         const QString folder = QFileInfo(sandbox.JournalPath()).absolutePath();
         // The broken journal is set aside next to itself under its own file name plus .corrupt-,
         // and a new one holds one entry per task, in the tasks' order.
         EXPECT_EQ(
             DataModuleSandbox::FilesStartingWith(folder, QStringLiteral("2026-12-50.xml.corrupt-")).size(),
             1);
         const IXMLJournalType saved = LoadJournal(sandbox.JournalPath());
         ASSERT_EQ(saved->Get_JTaches().Count(), 2);
         EXPECT_EQ(saved->Get_JTaches().Get_JTache(1).Get_nom(), QStringLiteral("Photos"));
         EXPECT_EQ(datas.XMLJournal()->Get_JTaches().Count(), 2);
     }},
    {"TypeCrypt128ResealedAndSaved",
     [](DataModuleSandbox &sandbox) {
         // Only TypeCrypt 128 and a sealed PIN are present.
         const QString sealed = test::SealWithBuiltInKey(QStringLiteral("1234-PIN"), TKeyHash::RipeMD128);
         test::WriteFile(sandbox.ConfigPath(),
                         QStringLiteral("<config><TypeCrypt>128</TypeCrypt>"
                                        "<motdepassecryptage>%1</motdepassecryptage></config>")
                             .arg(sealed)
                             .toUtf8());
     },
     [](DataModuleSandbox &sandbox, TDatas &) {
         const QByteArray saved = test::ReadFile(sandbox.ConfigPath());
         // The saved file moves to TypeCrypt 256 and gains 256 elements, even for the server
         // password that was never in the file; that probe omits '>' so an empty element counts.
         EXPECT_TRUE(saved.contains("<TypeCrypt>256</TypeCrypt>"));
         EXPECT_TRUE(saved.contains("<motdepassecryptage256>"));
         EXPECT_TRUE(saved.contains("<motdepasseserveur256"));
         const IXMLConfigType reloaded = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
         EXPECT_EQ(reloaded->Get_motdepassecryptage(), QStringLiteral("1234-PIN"));
     }},
    {"OlderConfigWithAnUnsealableMailPasswordKeepsItAndTypeCrypt",
     [](DataModuleSandbox &sandbox) {
         // hasło holds ł, which Windows-1252 lacks, so the mail password cannot be sealed: it
         // stays in plain text and TypeCrypt stays 128, while the PIN is still resealed.
         WriteOlderConfig(sandbox, QStringLiteral("128"), QStringLiteral("hasło"));
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         ExpectOlderConfigKeptAndResealed(sandbox);
         const QByteArray saved = test::ReadFile(sandbox.ConfigPath());
         EXPECT_TRUE(saved.contains("<TypeCrypt>128</TypeCrypt>"));
         EXPECT_TRUE(saved.contains(QStringLiteral("<MailSMTPPassword>hasło</MailSMTPPassword>").toUtf8()));
         // Rules out the plain password copied into a 256 element.
         EXPECT_FALSE(saved.contains("<MailSMTPPassword256>h"));
         // The older config.cfg is also what start-up keeps as the import source.
         EXPECT_EQ(datas.XMLConfigImport()->Get_login(), QStringLiteral("alice"));
     }},
    {"OlderConfigWithoutTypeCryptStaysWithoutIt",
     [](DataModuleSandbox &sandbox) { WriteOlderConfig(sandbox, QString(), QStringLiteral("€中")); },
     [](DataModuleSandbox &sandbox, TDatas &) {
         ExpectOlderConfigKeptAndResealed(sandbox);
         const IXMLConfigType reloaded = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
         // Written without TypeCrypt and with 中, which Windows-1252 lacks, the file still reads
         // TypeCrypt as 128 and keeps the plain mail password.
         EXPECT_EQ(reloaded->Get_TypeCrypt(), 128);
         EXPECT_EQ(reloaded->Get_MailSMTPPassword(), QStringLiteral("€中"));
     }},
    {"OlderConfigWhoseMailPasswordSealsIsResealedWhole",
     [](DataModuleSandbox &sandbox) {
         // Every letter of mot-été exists in Windows-1252, so the mail password is sealed too,
         // TypeCrypt becomes 256 and the plain text leaves the file.
         WriteOlderConfig(sandbox, QStringLiteral("128"), QStringLiteral("mot-été"));
     },
     [](DataModuleSandbox &sandbox, TDatas &) {
         ExpectOlderConfigKeptAndResealed(sandbox);
         const IXMLConfigType reloaded = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
         EXPECT_EQ(reloaded->Get_TypeCrypt(), 256);
         EXPECT_EQ(reloaded->Get_MailSMTPPassword(), QStringLiteral("mot-été"));
         EXPECT_FALSE(test::ReadFile(sandbox.ConfigPath()).contains("mot-"));
     }},
    {"OlderConfigWhosePasswordsDoNotOpenForWantOfAKeyKeepsThem",
     [](DataModuleSandbox &sandbox) {
         WriteOlderConfigWithServerPassword(sandbox, SealedServerPassword());
         // A settings key constant cut short: no usable key.
         const std::string constant = SecretSettings::BuiltIn().settingsKeyConstant;
         // The registry file holds the built-in key constant minus its last four characters, so
         // start-up has no usable key.
         test::WriteFile(sandbox.RegistryPath(),
                         QByteArray("[Secrets]\nSettingsKeyConstant=") +
                             QByteArray::fromStdString(constant.substr(0, constant.size() - 4)) + '\n');
     },
     [](DataModuleSandbox &sandbox, TDatas &) {
         // Nothing that failed to open was rewritten, so the stored texts are still the ones
         // sealed with the built-in key.
         ExpectServerPasswordKeptAsStored(sandbox, SealedServerPassword());
         // Once the key is mended, the passwords open as before.
         const IXMLConfigType mended = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
         EXPECT_EQ(mended->Get_motdepasseserveur(), QStringLiteral("server-pw"));
         EXPECT_EQ(mended->Get_motdepassecryptage(), QStringLiteral("1234-PIN"));
     }},
    {"OlderConfigOpenedWithAnotherPassPhraseKeepsEveryPassword",
     [](DataModuleSandbox &sandbox) {
         WriteOlderConfigWithServerPassword(sandbox, SealedServerPassword());
         // With the key this pass phrase gives, the connection password opens
         // to bytes holding control codes, the PIN to bytes that look typed.
         test::WriteFile(sandbox.RegistryPath(), "[Secrets]\nSettingsKeyPassPhrase=2S1zmC\n");
     },
     [](DataModuleSandbox &sandbox, TDatas &) {
         // Both passwords stay exactly as stored with no 256 form and TypeCrypt stays 128: the
         // outcome matches the case with no usable key.
         const QByteArray saved = test::ReadFile(sandbox.ConfigPath());
         ExpectKeptAsStored(saved, QStringLiteral("motdepasseserveur"), SealedServerPassword());
         ExpectKeptAsStored(saved, QStringLiteral("motdepassecryptage"), SealedPin());
         EXPECT_TRUE(saved.contains("<TypeCrypt>128</TypeCrypt>")) << saved.constData();
         // Once the key is mended, the passwords open as before.
         const IXMLConfigType mended = LoadConfig(sandbox.ConfigPath(), test::ContextWithoutStore());
         EXPECT_EQ(mended->Get_motdepasseserveur(), QStringLiteral("server-pw"));
         EXPECT_EQ(mended->Get_motdepassecryptage(), QStringLiteral("1234-PIN"));
     }},
    DamagedServerPasswordCase("OlderConfigWithAPasswordOfUnknownModeKeepsItAndResealsTheOthers",
                              WithUnknownMode),
    DamagedServerPasswordCase("OlderConfigWithAPasswordCutShortKeepsItAndResealsTheOthers", CutShort),
    {"ImportConfigWithAnEmptyLoginKeepsTheChosenAccount",
     [](DataModuleSandbox &sandbox) {
         // config.cfg has an empty login and server while ImportConfig is on.
         sandbox.WriteConfig(QString(), QString());
         sandbox.WriteAccounts({{QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("sftp1")},
                                {QStringLiteral("carol"), QStringLiteral("carol"), QStringLiteral("sftp3")}},
                               1, true);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         // No account is added or changed, the active index 1 is kept, and its account is copied
         // over the import object.
         EXPECT_EQ(SavedAccountNames(sandbox), (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));
         EXPECT_EQ(LoadConfMult(sandbox.ExplorerPath(), test::ContextWithoutStore())->Get_Active(), 1);
         EXPECT_EQ(datas.XMLConfMult()->Get_Active(), 1);
         EXPECT_EQ(datas.XMLConfig(), datas.XMLConfigImport());
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("carol"));
     }},
    {"RemovingALaterAccountKeepsTheActiveOne",
     [](DataModuleSandbox &sandbox) {
         // Entries 1 and 3 are dropped; only one of them was before the active index 2, so it
         // becomes 1.
         sandbox.WriteAccounts({{QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("sftp1")},
                                {QString(), QStringLiteral("x"), QStringLiteral("sftp2")},
                                {QStringLiteral("carol"), QStringLiteral("carol"), QStringLiteral("sftp3")},
                                {QLatin1String(kPlaceholderAccountName), QStringLiteral("y"), QStringLiteral("sftp4")}},
                               2);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_EQ(SavedAccountNames(sandbox), (QStringList{QStringLiteral("bob"), QStringLiteral("carol")}));
         EXPECT_EQ(LoadConfMult(sandbox.ExplorerPath(), test::ContextWithoutStore())->Get_Active(), 1);
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("carol"));
     }},
    {"RemovingTheActiveAccountActivatesTheFirst",
     [](DataModuleSandbox &sandbox) {
         // The active entry itself is dropped, so the first remaining account becomes active.
         sandbox.WriteAccounts({{QStringLiteral("bob"), QStringLiteral("bob"), QStringLiteral("sftp1")},
                                {QString(), QStringLiteral("x"), QStringLiteral("sftp2")}},
                               1);
     },
     [](DataModuleSandbox &sandbox, TDatas &datas) {
         EXPECT_EQ(LoadConfMult(sandbox.ExplorerPath(), test::ContextWithoutStore())->Get_Active(), 0);
         EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("bob"));
     }},
};

class Startup : public ::testing::TestWithParam<StartupCase> {};

// TDatas runs start-up in its constructor, so arrange has to finish before it is built and check
// only runs afterwards.
TEST_P(Startup, LeavesTheExpectedState)
{
    DataModuleSandbox sandbox;
    GetParam().arrange(sandbox);
    TDatas datas(sandbox.Environment());
    GetParam().check(sandbox, datas);
}

// gtest requires instance names made of letters, digits and underscores, which every row name here
// is.
INSTANTIATE_TEST_SUITE_P(Scenarios, Startup, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Import during the first start writes explorer.cfg, so the second start asks nothing and loads
// the imported account.
TEST(Startup, ImportQuestionIsAskedOnlyWhileExplorerCfgIsMissing)
{
    DataModuleSandbox sandbox;
    sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"));
    sandbox.importAnswer = true;
    {
        // The inner scope destroys the first TDatas before the second is built.
        TDatas first(sandbox.Environment());
    }
    TDatas second(sandbox.Environment());
    EXPECT_EQ(sandbox.questions.size(), 1);
    EXPECT_EQ(AccountNames(*second.XMLConfMult()), QStringList{QStringLiteral("alice")});
    EXPECT_EQ(second.XMLConfig()->Get_login(), QStringLiteral("alice"));
}

TEST(Startup, ActivateAccountCopiesTheAccountAndTheProxy)
{
    DataModuleSandbox sandbox;
    sandbox.WriteAccounts({{QStringLiteral("erin"), QStringLiteral("erin"), QStringLiteral("sftp5")},
                           {QStringLiteral("frank"), QStringLiteral("frank"), QStringLiteral("sftp6")}},
                          0);
    TDatas datas(sandbox.Environment());
    // The proxy lives on the accounts document; ActivateAccount copies it to the settings along
    // with the chosen account's login and server.
    datas.XMLConfMult()->Set_SocksServer(QStringLiteral("proxy.example"));
    datas.XMLConfMult()->Set_Active(1);
    datas.ActivateAccount();
    EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("frank"));
    EXPECT_EQ(datas.XMLConfig()->Get_server(), QStringLiteral("sftp6.talvo.example"));
    EXPECT_EQ(datas.XMLConfig()->Get_SocksServer(), QStringLiteral("proxy.example"));

    // Index 2 is past the two accounts: ActivateAccount throws std::out_of_range and leaves the
    // previous account in the settings.
    datas.XMLConfMult()->Set_Active(2);
    EXPECT_THROW(datas.ActivateAccount(), std::out_of_range);
    EXPECT_EQ(datas.XMLConfig()->Get_login(), QStringLiteral("frank"));
}

TEST(Startup, SaveSettingsWritesConfigCfgInTheFolderOfThePath)
{
    DataModuleSandbox sandbox;
    TDatas datas(sandbox.Environment());
    datas.XMLConfig()->Set_PenseBete(QStringLiteral("note"));
    // Only the folder of the given path is used: the settings land in config.cfg there and the
    // named file is never created.
    datas.SaveSettingsTo(sandbox.Beside() + QStringLiteral("other-name.xml"));
    EXPECT_FALSE(QFile::exists(sandbox.Beside() + QStringLiteral("other-name.xml")));
    EXPECT_TRUE(test::ReadFile(sandbox.Beside() + QStringLiteral("config.cfg"))
                    .contains("<PenseBete>note</PenseBete>"));
}

} // namespace
} // namespace talvo
