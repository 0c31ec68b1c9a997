/*
 * Tests the accounts document: its defaults, the collection of users, server names read with the
 * service domain, sealed and plain passwords, and the file a new document saves. AccountsFromText
 * wraps a body in the config root and parses it with a context that has no store, so settings read
 * their built-in values. Saved serialises the tree, which shows what the getters and setters left
 * in it.
 */
#include "accounts/accounts_document.h"
#include "config/config_document.h"
#include "secrets/sealed_text.h"

#include "tests/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// The body must be well-formed once wrapped, or Parse fails before any test step runs.
IXMLConfMultType AccountsFromText(const QString &body)
{
    return std::make_shared<TXMLConfMultType>(
        XmlDocument::Parse(("<config>" + body + "</config>").toUtf8(), QStringLiteral("config")),
        test::ContextWithoutStore());
}

QString Saved(const TXMLConfMultType &accounts)
{
    return QString::fromUtf8(accounts.Document()->Serialize());
}

TEST(AccountsDocument, CompressionDefaultDiffersFromTheSettingsDocument)
{
    // The same compression element defaults to 0 in a user of the accounts document but to 1 in
    // the settings document, so the two default tables differ.
    const IXMLConfMultType accounts = AccountsFromText("<Users><User nom=\"a\"/></Users>");
    EXPECT_EQ(accounts->Get_Users().Get_User(0).Get_compression(), 0);
    EXPECT_EQ(NewConfig(test::ContextWithoutStore())->Get_compression(), 1);
}

TEST(AccountsDocument, ActiveIsReadUnbounded)
{
    // Active has no range check. A number is read as it stands, here 2 with only one user, and a
    // missing, empty or non-numeric element reads -1.
    const struct {
        const char *body;
        int expected;
    } cases[] = {
        {"", -1},
        {"<Active/>", -1},
        {"<Active>abc</Active>", -1},
        {"<Active>2</Active><Users><User nom=\"seul\"/></Users>", 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AccountsFromText(QString::fromLatin1(c.body))->Get_Active(), c.expected) << c.body;
    }
}

TEST(AccountsDocument, ServerIsReadWithTheDomainEvenWhenEmpty)
{
    // The server element holds only a name's first label. Reading appends the domain whatever
    // domain the name was stored with, and an empty or missing element still reads as the domain
    // alone with its leading dot.
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {
        {"<server>sftp4</server>", "sftp4.talvo.example"},
        {"<server>sftp4.ailleurs.net</server>", "sftp4.talvo.example"},
        {"<server/>", ".talvo.example"},
        {"", ".talvo.example"},
    };
    for (const auto &c : cases) {
        const IXMLConfMultType accounts =
            AccountsFromText("<Users><User>" + QString::fromLatin1(c.stored) + "</User></Users>");
        EXPECT_EQ(accounts->Get_Users().Get_User(0).Get_server(), QString::fromLatin1(c.expected))
            << c.stored;
    }
    const IXMLConfMultType accounts = AccountsFromText({});
    // Writing strips the domain, so only the first label reaches the document.
    TXMLUserType user = accounts->Get_Users().Add();
    user.Set_server(QStringLiteral("sftp9.talvo.example"));
    EXPECT_TRUE(Saved(*accounts).contains("<server>sftp9</server>"));
}

TEST(AccountsDocument, AnEmptyServiceDomainKeepsTheServerWholeInBothDocuments)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("registry.ini"));
    // An empty domain written to a temporary INI store, which the context then reads, switches
    // both documents to whole names. Nothing is stripped on write and nothing is added on read.
    ASSERT_TRUE(RegistryStore(ini).Write(QStringLiteral("Service/Domain"), QString()));
    const auto context = test::ContextWithStore(ini);

    const IXMLConfMultType accounts = std::make_shared<TXMLConfMultType>(
        XmlDocument::Parse("<config/>", QStringLiteral("config")), context);
    TXMLUserType user = accounts->Get_Users().Add();
    user.Set_server(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(user.Get_server(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(Saved(*accounts).contains("<server>127.0.0.1</server>"));

    const IXMLConfigType config = NewConfig(context);
    config->Set_server(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config->Get_server(), QStringLiteral("127.0.0.1"));
    // The settings document reports the same empty domain it loaded from the shared context.
    EXPECT_EQ(config->ServerNames().Domain(), QString());
}

TEST(AccountsDocument, ProxyDefaults)
{
    const IXMLConfMultType accounts = AccountsFromText({});
    // With no store, the socks password is the built-in secret default, and the other proxy values
    // are fixed defaults.
    EXPECT_EQ(accounts->Get_SocksPassword(), QStringLiteral("plovek"));
    EXPECT_EQ(accounts->Get_SocksServer(), QStringLiteral("server"));
    EXPECT_EQ(accounts->Get_SocksUserName(), QStringLiteral("username"));
    EXPECT_EQ(accounts->Get_SocksPort(), 1080);
    EXPECT_EQ(accounts->Get_SocksType(), 0);
    EXPECT_FALSE(accounts->Get_ImportConfig());
}

TEST(AccountsDocument, SocksPasswordIsWrittenSealedAndPlainTextStillReads)
{
    // A stored plain password that does not open reads as itself. Once set, the value is sealed:
    // neither the new nor the old plain text remains, and a 256 form appears.
    EXPECT_EQ(AccountsFromText("<SocksPassword>ancien-clair</SocksPassword>")->Get_SocksPassword(),
              QStringLiteral("ancien-clair"));

    const IXMLConfMultType accounts = AccountsFromText("<SocksPassword>ancien-clair</SocksPassword>");
    accounts->Set_SocksPassword(QStringLiteral("nouveau"));
    EXPECT_EQ(accounts->Get_SocksPassword(), QStringLiteral("nouveau"));
    const QString saved = Saved(*accounts);
    EXPECT_FALSE(saved.contains("nouveau"));
    EXPECT_FALSE(saved.contains("ancien-clair"));
    EXPECT_TRUE(saved.contains("<SocksPassword256>"));
}

TEST(AccountsDocument, MailPasswordIsOneElementAndPlainTextReadsUnchanged)
{
    // Each row pairs a stored element text with what the getter must return. The texts are not
    // sealed, so each must read back as itself.
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {{"abc", "abc"}, {"Gamma", "Gamma"}, {"", ""}};
    for (const auto &c : cases) {
        const IXMLConfMultType accounts =
            AccountsFromText("<Users><User><MailSMTPPassword>" + QString::fromLatin1(c.stored) +
                             "</MailSMTPPassword></User></Users>");
        EXPECT_EQ(accounts->Get_Users().Get_User(0).Get_MailSMTPPassword(), QString::fromLatin1(c.expected));
    }
    const IXMLConfMultType accounts = AccountsFromText({});
    TXMLUserType user = accounts->Get_Users().Add();
    user.Set_MailSMTPPassword(QStringLiteral("courrier"));
    EXPECT_EQ(user.Get_MailSMTPPassword(), QStringLiteral("courrier"));
    // The mail password is written as one element only, with no 256 form beside it.
    EXPECT_FALSE(Saved(*accounts).contains("MailSMTPPassword256"));
}

TEST(AccountsDocument, PasswordSealedUnderRipeMd128OnlyStillOpens)
{
    // The password is sealed under RIPEMD-128 only. The empty 256 element beside it makes the
    // reader open the plain form under RIPEMD-128.
    const QString sealed = test::SealWithBuiltInKey(QStringLiteral("connexion"), TKeyHash::RipeMD128);
    const IXMLConfMultType accounts =
        AccountsFromText("<Users><User><motdepasseserveur256/><motdepasseserveur>" + sealed +
                         "</motdepasseserveur></User></Users>");
    EXPECT_EQ(accounts->Get_Users().Get_User(0).Get_motdepasseserveur(), QStringLiteral("connexion"));
}

TEST(AccountsDocument, NewUserReadsEveryDefaultAndKeepsWhatItRead)
{
    const IXMLConfMultType accounts = AccountsFromText({});
    // Every getter on a fresh user supplies a default, and each read also leaves its element in
    // the tree, empty.
    const TXMLUserType user = accounts->Get_Users().Add();
    EXPECT_EQ(user.Get_nom(), QString());
    EXPECT_FALSE(user.Get_lanceravecwindows());
    EXPECT_TRUE(user.Get_VerifierMAJ());
    EXPECT_FALSE(user.Get_PWDSaved());
    EXPECT_EQ(user.Get_langue(), QString());
    EXPECT_EQ(user.Get_login(), QString());
    EXPECT_EQ(user.Get_motdepasseserveur(), QString());
    EXPECT_EQ(user.Get_AttemptsMax(), 5);
    EXPECT_EQ(user.Get_AttemptsDeleay(), 30);
    EXPECT_EQ(user.Get_MaxUpload(), 0);
    EXPECT_EQ(user.Get_mailserver(), QStringLiteral("smtp.talvo.example"));
    EXPECT_EQ(user.Get_maildestinataire(), QStringLiteral("user@talvo.example"));
    EXPECT_EQ(user.Get_mailexpediteur(), QStringLiteral("user@talvo.example"));
    const QString saved = Saved(*accounts);
    // The nom attribute and the empty elements exist only because the getters above read them.
    EXPECT_TRUE(saved.contains("<User nom=\"\">"));
    EXPECT_TRUE(saved.contains("<AttemptsDeleay/>"));
    EXPECT_TRUE(saved.contains("<motdepasseserveur256/><motdepasseserveur/>"));
}

TEST(AccountsDocument, UsersCollection)
{
    const IXMLConfMultType accounts = AccountsFromText({});
    // Users is a view on the document, so changes through it show on later reads. Insert(0) puts a
    // user first, and an index past the end throws std::out_of_range.
    const TXMLUsersType users = accounts->Get_Users();
    users.Add().Set_nom(QStringLiteral("b"));
    users.Insert(0).Set_nom(QStringLiteral("a"));
    ASSERT_EQ(users.Count(), 2);
    EXPECT_EQ(users.Get_User(0).Get_nom(), QStringLiteral("a"));
    EXPECT_THROW(users.Get_User(2), std::out_of_range);
    users.Delete(0);
    EXPECT_EQ(users.Get_User(0).Get_nom(), QStringLiteral("b"));
}

TEST(AccountsDocument, NewDocumentSavesAnEmptyRootOwnerOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("explorer.cfg"));
    // A new document that was never changed saves just the declaration and an empty root, with
    // mode 0600, and xmllint must accept it.
    NewConfMult(test::ContextWithoutStore())->SaveTo(path);
    EXPECT_EQ(test::ReadFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config/>\n");
    EXPECT_EQ(test::FileMode(path), 0600u);
    EXPECT_TRUE(test::XmllintAccepts(path));
}

} // namespace
} // namespace talvo
