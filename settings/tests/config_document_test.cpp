/*
 * Tests the settings document: typed reads and their defaults, the text forms written for the
 * backup program, sealed password pairs under both key hashes, registry fall-backs, the
 * scrambled-text check with Reseal, and helpers for first start, language codes and work folders.
 * ConfigFromText parses a body inside the config root with a given context, by default one with no
 * store. Saved serialises the tree to show what reads and writes left in it.
 */
#include "config/config_document.h"
#include "config/config_helpers.h"
#include "registry/registry_values.h"
#include "secrets/sealed_text.h"

#include "tests/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace talvo {
namespace {

IXMLConfigType ConfigFromText(const QString &body, std::shared_ptr<const SettingsContext> context)
{
    return std::make_shared<TXMLConfigType>(
        XmlDocument::Parse(("<config>" + body + "</config>").toUtf8(), QStringLiteral("config")),
        std::move(context));
}

IXMLConfigType ConfigFromText(const QString &body)
{
    return ConfigFromText(body, test::ContextWithoutStore());
}

QString Saved(const TXMLConfigType &config)
{
    return QString::fromUtf8(config.Document()->Serialize());
}

TEST(ConfigDocument, MissingElementReadsItsDefaultAndIsLeftBehindEmpty)
{
    const IXMLConfigType config = ConfigFromText({});
    EXPECT_EQ(config->Get_Port(), 80);
    // Reading a missing element adds it empty, so even a getter changes the serialised document.
    EXPECT_EQ(Saved(*config),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><Port/></config>\n"));
}

TEST(ConfigDocument, TypedReadRuleTable)
{
    // TypeCrypt reads 256 as stored, but 512 and an empty element read 128. Integers fall back to
    // their default, 5 for AttemptsMax, on text that is not a number, on a value too large for an
    // int, and on a child element in place of text.
    const struct {
        const char *body;
        // Member pointers and lambdas mix through std::function. For booleans, "true" and "1" read
        // true, while "False" and "oui" read false. An empty VerifierMAJ reads true, and "0" reads
        // false.
        std::function<QVariant(const TXMLConfigType &)> read;
        // Expected values are compared as QVariant. TotalUploaded 8589934592 is 2^33, beyond 32
        // bits, so it is read as a 64-bit value. Empty string elements read their defaults, a
        // plain SocksPassword reads as itself, whitespace is kept, and CDATA reads like text. A
        // stored server keeps its first label and takes the edition's domain, and an empty server
        // reads empty, unlike in the accounts document.
        QVariant expected;
    } cases[] = {
        {"<TypeCrypt>512</TypeCrypt>", &TXMLConfigType::Get_TypeCrypt, 128},
        {"<TypeCrypt>256</TypeCrypt>", &TXMLConfigType::Get_TypeCrypt, 256},
        {"<TypeCrypt/>", &TXMLConfigType::Get_TypeCrypt, 128},
        {"<AttemptsMax>abc</AttemptsMax>", &TXMLConfigType::Get_AttemptsMax, 5},
        {"<AttemptsMax>7</AttemptsMax>", &TXMLConfigType::Get_AttemptsMax, 7},
        {"<AttemptsMax>99999999999</AttemptsMax>", &TXMLConfigType::Get_AttemptsMax, 5},
        {"<AttemptsMax><b>7</b></AttemptsMax>", &TXMLConfigType::Get_AttemptsMax, 5},
        {"<SocksAuth>true</SocksAuth>", &TXMLConfigType::Get_SocksAuth, true},
        {"<SocksAuth>1</SocksAuth>", &TXMLConfigType::Get_SocksAuth, true},
        {"<SocksAuth>False</SocksAuth>", &TXMLConfigType::Get_SocksAuth, false},
        {"<SocksAuth>oui</SocksAuth>", &TXMLConfigType::Get_SocksAuth, false},
        {"<VerifierMAJ/>", &TXMLConfigType::Get_VerifierMAJ, true},
        {"<VerifierMAJ>0</VerifierMAJ>", &TXMLConfigType::Get_VerifierMAJ, false},
        {"<TotalUploaded>8589934592</TotalUploaded>",
         [](const TXMLConfigType &c) { return QVariant(c.Get_TotalUploaded()); },
         QVariant(qint64(8589934592))},
        {"<LastNbSec/>", &TXMLConfigType::Get_LastNbSec, -1},
        {"<compression/>", &TXMLConfigType::Get_compression, 1},
        {"<SocksServer/>", &TXMLConfigType::Get_SocksServer, QStringLiteral("server")},
        {"<SocksUserName/>", &TXMLConfigType::Get_SocksUserName, QStringLiteral("username")},
        {"<SocksPassword/>", &TXMLConfigType::Get_SocksPassword, QStringLiteral("plovek")},
        {"<SocksPassword>clair</SocksPassword>", &TXMLConfigType::Get_SocksPassword, QStringLiteral("clair")},
        {"<PenseBete> </PenseBete>", &TXMLConfigType::Get_PenseBete, QStringLiteral(" ")},
        {"<mailserver/>", &TXMLConfigType::Get_mailserver, QStringLiteral("smtp.talvo.example")},
        {"<langue><![CDATA[FRA]]></langue>", &TXMLConfigType::Get_langue, QStringLiteral("FRA")},
        {"<server>sftp12.a.b</server>", &TXMLConfigType::Get_server, QStringLiteral("sftp12.talvo.example")},
        {"<server>sftp12</server>", &TXMLConfigType::Get_server, QStringLiteral("sftp12.talvo.example")},
        {"<server/>", &TXMLConfigType::Get_server, QString()},
        {"<LastUpdate>pas une date</LastUpdate>",
         [](const TXMLConfigType &c) { return QVariant(c.Get_LastUpdate()); }, 0.0},
        {"<LastUpdate>11/12/2026 14:05:00</LastUpdate>",
         [](const TXMLConfigType &c) { return QVariant(c.Get_LastUpdate()); },
         46367.0 + (14 * 60 + 5) / 1440.0},
    };
    // Unparsable LastUpdate text reads 0.0. A parsable value reads a day number plus the time as a
    // fraction of a day, here (14 * 60 + 5) / 1440 for 14:05.
    for (const auto &c : cases) {
        const IXMLConfigType config = ConfigFromText(QString::fromUtf8(c.body));
        // The body is streamed into the failure message to name the failing row.
        EXPECT_EQ(c.read(*config), c.expected) << c.body;
    }
}

TEST(ConfigDocument, MissingLastUpdateReadsNow)
{
    // A missing LastUpdate reads the current local time, so it must fall between two clock reads
    // taken around it.
    const TDateTime before = NowLocal();
    const TDateTime read = ConfigFromText({})->Get_LastUpdate();
    const TDateTime after = NowLocal();
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
}

TEST(ConfigDocument, WritesTheBackupProgramsValueForms)
{
    const IXMLConfigType config = ConfigFromText({});
    // The writes use the backup program's forms: booleans as True or False, large counts in full,
    // the server as its first label and the date in the text form the reader parses.
    config->Set_lanceravecwindows(true);
    config->Set_SocksAuth(false);
    config->Set_TotalUploaded(8589934592);
    config->Set_server(QStringLiteral("sftp3.talvo.example"));
    config->Set_LastUpdate(46367.0 + (14 * 60 + 5) / 1440.0);
    EXPECT_EQ(Saved(*config), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>"
                                             "<lanceravecwindows>True</lanceravecwindows>"
                                             "<SocksAuth>False</SocksAuth>"
                                             "<TotalUploaded>8589934592</TotalUploaded>"
                                             "<server>sftp3</server>"
                                             "<LastUpdate>11/12/2026 14:05:00</LastUpdate>"
                                             "</config>\n"));
}

TEST(ConfigDocument, SealedPairIsWrittenInBothFormsAndReadFromThe256Form)
{
    const IXMLConfigType config = ConfigFromText({});
    // The value holds é and €, both of which have Windows-1252 bytes, so it can be sealed.
    config->Set_motdepasseserveur(QStringLiteral("mot de passe é€"));
    EXPECT_EQ(config->Get_motdepasseserveur(), QStringLiteral("mot de passe é€"));

    // Each form opens under its own key hash to the same password.
    const SettingsKey key = SecretSettings::BuiltIn().Key();
    const QString saved = Saved(*config);
    // Cuts out an element's text between its tags. The name.size() + 2 skips the "<", the name and
    // the ">".
    const auto elementText = [&](const QString &name) {
        const qsizetype start = saved.indexOf("<" + name + ">") + name.size() + 2;
        return saved.mid(start, saved.indexOf("</" + name + ">") - start);
    };
    EXPECT_EQ(OpenStoredText(elementText("motdepasseserveur"), key, TKeyHash::RipeMD128),
              QStringLiteral("mot de passe é€"));
    EXPECT_EQ(OpenStoredText(elementText("motdepasseserveur256"), key, TKeyHash::RipeMD256),
              QStringLiteral("mot de passe é€"));
    // The two forms differ as text because each is sealed under its own key.
    EXPECT_NE(elementText("motdepasseserveur"), elementText("motdepasseserveur256"));
}

TEST(ConfigDocument, PlainFormIsOpenedUnderRipeMd128WhenThe256FormIsEmpty)
{
    const QString sealed128 = test::SealWithBuiltInKey(QStringLiteral("ancien"), TKeyHash::RipeMD128);
    // Only the plain form holds text here, so the reader opens it under RIPEMD-128.
    const IXMLConfigType config =
        ConfigFromText("<motdepasseserveur>" + sealed128 + "</motdepasseserveur><motdepasseserveur256/>");
    EXPECT_EQ(config->Get_motdepasseserveur(), QStringLiteral("ancien"));
    // The same text in the 256 form opens under the other key to other bytes.
    const IXMLConfigType misplaced =
        ConfigFromText("<motdepasseserveur256>" + sealed128 + "</motdepasseserveur256>");
    EXPECT_NE(misplaced->Get_motdepasseserveur(), QStringLiteral("ancien"));
}

TEST(ConfigDocument, UnreadableSealedTextsFallBackAsEachGetterSays)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("registry.ini"));
    const SecretSettings secrets = SecretSettings::BuiltIn();
    // The registry values are written to a temporary INI file that the context then reads as its
    // store, which supplies the fall-backs.
    const TPourBaseDeRegistre registry(RegistryStore(ini), secrets.Key());
    ASSERT_TRUE(registry.WriteCrypt(QStringLiteral("1234")));
    ASSERT_TRUE(registry.WriteUser(QStringLiteral("registre@talvo.example")));
    const auto context = test::ContextWithStore(ini);

    // Non-hexadecimal text does not open. Here motdepasseglobal reads empty, while
    // motdepassecryptage reads the registry's Crypt value.
    EXPECT_EQ(
        ConfigFromText("<motdepasseglobal256>XYZ</motdepasseglobal256>", context)->Get_motdepasseglobal(),
        QString());
    EXPECT_EQ(ConfigFromText("<motdepassecryptage256>XYZ</motdepassecryptage256>", context)
                  ->Get_motdepassecryptage(),
              QStringLiteral("1234"));
    // A child element in place of text is unreadable too, and takes the same registry value.
    EXPECT_EQ(ConfigFromText("<motdepassecryptage256><a/></motdepassecryptage256>", context)
                  ->Get_motdepassecryptage(),
              QStringLiteral("1234"));
    // A missing or empty element is no failure: it reads as empty.
    EXPECT_EQ(ConfigFromText("<motdepassecryptage/>", context)->Get_motdepassecryptage(), QString());
    // login reads the registry user only when its element is unreadable. An empty element reads
    // empty.
    EXPECT_EQ(ConfigFromText("<login><a/></login>", context)->Get_login(),
              QStringLiteral("registre@talvo.example"));
    EXPECT_EQ(ConfigFromText("<login/>", context)->Get_login(), QString());
}

TEST(ConfigDocument, MailPasswordAcceptsPlainText)
{
    // A mail password that does not open reads as itself, even when it is made only of hexadecimal
    // digits such as ABC. A sealed one opens.
    EXPECT_EQ(ConfigFromText("<MailSMTPPassword>ZygoMail</MailSMTPPassword>")->Get_MailSMTPPassword(),
              QStringLiteral("ZygoMail"));
    EXPECT_EQ(ConfigFromText("<MailSMTPPassword>ABC</MailSMTPPassword>")->Get_MailSMTPPassword(),
              QStringLiteral("ABC"));
    const QString sealed = test::SealWithBuiltInKey(QStringLiteral("smtp!"), TKeyHash::RipeMD128);
    EXPECT_EQ(ConfigFromText("<MailSMTPPassword>" + sealed + "</MailSMTPPassword>")->Get_MailSMTPPassword(),
              QStringLiteral("smtp!"));
}

TEST(ConfigDocument, EmptyPasswordLeavesBothElementsEmpty)
{
    const IXMLConfigType config = ConfigFromText({});
    // Setting an empty value after a real one clears both forms, written in the order shown,
    // instead of sealing anything.
    config->Set_motdepasseglobal(QStringLiteral("x"));
    config->Set_motdepasseglobal({});
    EXPECT_EQ(config->Get_motdepasseglobal(), QString());
    EXPECT_TRUE(Saved(*config).contains("<motdepasseglobal/><motdepasseglobal256/>"));
}

TEST(ConfigDocument, WithoutAUsableKeyReadsAreEmptyAndWritesAreRefused)
{
    const QString sealed = test::SealWithBuiltInKey(QStringLiteral("secret"), TKeyHash::RipeMD256);
    // The context's key does not open, so the getter reads empty, and the setter raises before the
    // element is touched.
    const IXMLConfigType config = ConfigFromText(
        "<motdepasseserveur256>" + sealed + "</motdepasseserveur256>", test::ContextWithoutUsableKey());
    EXPECT_EQ(config->Get_motdepasseserveur(), QString());
    EXPECT_THROW(config->Set_motdepasseserveur(QStringLiteral("nouveau")), ESealRefused);
    // The stored password is untouched.
    EXPECT_TRUE(Saved(*config).contains(sealed));
}

// One row of the scrambled-text table: the pair to check, the document body, the context, and the
// expected results.
struct ScrambledCase {
    const char *name;
    SealedPairElement pair;
    QString body;
    std::shared_ptr<const SettingsContext> context;
    // What OpensScrambled must return for the row.
    bool scrambled;
    // What Reseal must return, which is also whether the saved text must change.
    bool resealed;
};

// Only a sealed text that opens to text no one could have typed is taken
// for scrambled, and Reseal leaves it as stored, as it does a text that does
// not open. The pass phrase "2S1zmC" gives a key under which "server-pw"
// opens with control bytes in either form.
TEST(ConfigDocument, OnlyPairsThatOpenScrambledAreTakenForScrambled)
{
    // This context's pass phrase opens the sealed constant to a usable but different key.
    const auto anotherKey = test::ContextWithPassPhrase("2S1zmC");
    const auto sealed = [](const char *name, TKeyHash keyHash) {
        return QStringLiteral("<%1>%2</%1>")
            .arg(QString::fromLatin1(name), test::SealWithBuiltInKey(QStringLiteral("server-pw"), keyHash));
    };
    // With the right key, the pair opens clean and Reseal rewrites it. With another key, either
    // form opens scrambled and is kept. Without a usable key, or with non-hexadecimal text, the
    // pair is neither scrambled nor resealed. A plain mail password holding a tab is not opened,
    // so it is not judged, and it is resealed.
    const ScrambledCase rows[] = {
        {"TheKeyThatSealedIt", config_elements::motdepasseserveur, sealed("motdepasseserveur", TKeyHash::RipeMD128),
         test::ContextWithoutStore(), false, true},
        {"AnotherKey", config_elements::motdepasseserveur, sealed("motdepasseserveur", TKeyHash::RipeMD128), anotherKey, true,
         false},
        {"AnotherKeyOnThe256Form", config_elements::motdepasseserveur, sealed("motdepasseserveur256", TKeyHash::RipeMD256),
         anotherKey, true, false},
        {"NoUsableKey", config_elements::motdepasseserveur, sealed("motdepasseserveur", TKeyHash::RipeMD128),
         test::ContextWithoutUsableKey(), false, false},
        {"NotHexadecimal", config_elements::motdepasseserveur, QStringLiteral("<motdepasseserveur>XYZ</motdepasseserveur>"),
         test::ContextWithoutStore(), false, false},
        {"PlainTextIsNotOpenedSoNotJudged", config_elements::MailSMTPPassword,
         QStringLiteral("<MailSMTPPassword>pass\tword</MailSMTPPassword>"), test::ContextWithoutStore(), false,
         true},
    };
    for (const ScrambledCase &row : rows) {
        // Names the row in every failure inside the loop body.
        SCOPED_TRACE(row.name);
        const IXMLConfigType config = ConfigFromText(row.body, row.context);
        EXPECT_EQ(config->OpensScrambled(row.pair), row.scrambled);
        // Reading has added the missing form, empty: what Reseal may change is the texts.
        const QString before = Saved(*config);
        EXPECT_EQ(config->Reseal(row.pair), row.resealed);
        // Reseal's result must match whether the saved text actually changed.
        EXPECT_EQ(Saved(*config) != before, row.resealed);
    }
}

TEST(ConfigDocument, PasswordsOutsideWindows1252AreRefused)
{
    const IXMLConfigType config = ConfigFromText({});
    // Cyrillic letters have no Windows-1252 bytes, so the setter throws and no element of the pair
    // is written.
    EXPECT_THROW(config->Set_motdepassecryptage(QStringLiteral("пароль")), ESealRefused);
    EXPECT_FALSE(Saved(*config).contains("motdepassecryptage>"));
}

TEST(ConfigDocument, DefaultDocumentOfAFirstStart)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config.cfg"));
    // The file CreateDefaultConfig writes must load back to the same serialised tree, so the
    // first-start values survive a round trip.
    const IXMLConfigType created =
        CreateDefaultConfig(path, QStringLiteral("ENG"), test::ContextWithoutStore());
    EXPECT_TRUE(test::XmllintAccepts(path));
    const IXMLConfigType loaded = LoadConfig(path, test::ContextWithoutStore());
    EXPECT_EQ(loaded->Document()->Serialize(), created->Document()->Serialize());
    EXPECT_EQ(loaded->Get_TypeCrypt(), 256);
    EXPECT_TRUE(loaded->Get_lanceravecwindows());
    EXPECT_EQ(loaded->Get_langue(), QStringLiteral("ENG"));
    // The default document stores "smtp." as the mail server, unlike the mail server default an
    // empty element reads.
    EXPECT_EQ(loaded->Get_mailserver(), QStringLiteral("smtp."));
    EXPECT_EQ(loaded->Get_Port(), 80);
    EXPECT_EQ(loaded->Get_motdepassecryptage(), QString());
}

TEST(ConfigDocument, LoadRefusesAnotherRootAndMalformedText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config.cfg"));
    // A missing file, another root element and malformed XML each raise EXmlDocument.
    EXPECT_THROW(LoadConfig(path, test::ContextWithoutStore()), EXmlDocument);
    test::WriteFile(path, "<journal/>");
    EXPECT_THROW(LoadConfig(path, test::ContextWithoutStore()), EXmlDocument);
    test::WriteFile(path, "<config><Port>80</config>");
    EXPECT_THROW(LoadConfig(path, test::ContextWithoutStore()), EXmlDocument);
}

TEST(SystemLanguageCode, MapsLanguageIdentifiers)
{
    // Each row pairs a language identifier with the code expected. Identifiers with different
    // values can share a code, and 0x1409 and 0 both read FRA.
    const struct {
        std::uint16_t id;
        const char *code;
    } cases[] = {
        {0x0C0C, "FRA"}, {0x1409, "FRA"}, {0x0C09, "ENG"}, {0x0409, "ENG"}, {0x0807, "DEU"},
        {0x080A, "ESP"}, {0x0810, "ITA"}, {0x0813, "NLD"}, {0x040C, "FRA"}, {0, "FRA"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SystemLanguageCode(c.id), QString::fromLatin1(c.code)) << std::hex << c.id;
    }
    // The reverse mapping gives 0 for a locale it has no identifier for.
    EXPECT_EQ(WindowsLanguageId(QLocale(QLocale::English, QLocale::NewZealand)), 0);
    EXPECT_EQ(WindowsLanguageId(QLocale(QLocale::English, QLocale::Australia)), 0x0C09);
}

TEST(GetTempFolder, FallsBackToTheSystemFolder)
{
    QTemporaryDir folder;
    const QString systemTemp = folder.filePath(QStringLiteral("system"));
    // With default off and TempDir set to "x", GetTempFolder uses the system folder and switches
    // the document back to the default, with TempDir set to that folder.
    const IXMLConfigType config =
        ConfigFromText("<IfTempDirDefaut>False</IfTempDirDefaut><TempDir>x</TempDir>");
    // The returned folder always ends with "/".
    EXPECT_EQ(GetTempFolder(*config, systemTemp), systemTemp + "/");
    EXPECT_TRUE(config->Get_IfTempDirDefaut());
    EXPECT_EQ(config->Get_TempDir(), systemTemp);

    const QString own = folder.filePath(QStringLiteral("own/work"));
    const IXMLConfigType custom =
        ConfigFromText("<IfTempDirDefaut>False</IfTempDirDefaut><TempDir>" + own + "</TempDir>");
    // A usable custom folder is created when missing and kept, and the flag stays off.
    EXPECT_EQ(GetTempFolder(*custom, systemTemp), own + "/");
    EXPECT_TRUE(QDir(own).exists());
    EXPECT_FALSE(custom->Get_IfTempDirDefaut());

    test::WriteFile(folder.filePath(QStringLiteral("file")), "x");
    // A path below a regular file cannot be created, so it falls back the same way.
    const IXMLConfigType blocked =
        ConfigFromText("<IfTempDirDefaut>False</IfTempDirDefaut><TempDir>" +
                       folder.filePath(QStringLiteral("file/below")) + "</TempDir>");
    EXPECT_EQ(GetTempFolder(*blocked, systemTemp), systemTemp + "/");
    EXPECT_TRUE(blocked->Get_IfTempDirDefaut());
}

TEST(GetReferentsFolder, BesideTheSettingsElseInTheUsersDataFolder)
{
    QTemporaryDir folder;
    // The referents folder is created beside the settings file. When that cannot be done, because
    // the parent is a file, it goes under a fixed subfolder of the given data folder.
    EXPECT_EQ(GetReferentsFolder(folder.filePath(QStringLiteral("config.cfg")), QStringLiteral("/data")),
              folder.filePath(QStringLiteral("referents")));
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("referents"))).exists());
    test::WriteFile(folder.filePath(QStringLiteral("blocked")), "x");
    EXPECT_EQ(
        GetReferentsFolder(folder.filePath(QStringLiteral("blocked/config.cfg")), QStringLiteral("/data")),
        QStringLiteral("/data/talvo Backup/referents"));
}

} // namespace
} // namespace talvo
