// The server lookup against a fake of the service's web interface over HTTPS
// on the loopback interface, with certificate authorities made for the run.
#include "lookup/server_lookup.h"

#include "fake_service_web.h"
#include "lookup_test_documents.h"
#include "test_authority.h"

#include "catalogue/global_messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

using testing_support::FakeServiceWeb;
using testing_support::ServerIdentity;
using testing_support::TestAuthority;

// Holds "&", "=", a space, an accented letter and "@", so the form encoding of each is checked;
// the log test also searches for it.
const QString kLogin = u"jean&co=1 é@exemple.fr"_s;
// The log test searches every captured line for this key.
const QString kKey = u"SECRETKY"_s;
// Keeps the time-out tests quick, far below the 60 seconds that Lookup uses by default.
constexpr auto kShortTimeout = std::chrono::milliseconds(300);

// A trusted CA and a stranger CA, with a server identity from each; members initialise in
// declaration order, so each authority exists before its identity is issued.
struct Authorities {
    TestAuthority trusted{u"talvo test CA"_s};
    TestAuthority stranger{u"stranger CA"_s};
    ServerIdentity trustedServer = trusted.IssueServerIdentity();
    ServerIdentity strangerServer = stranger.IssueServerIdentity();
};

class ServerLookupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The event loop and the sockets need an application object; it is made once, as a static,
        // so it outlives every test.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "remote_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
        // The authorities are made once for the whole suite and dropped in TearDownTestSuite.
        authorities_ = std::make_unique<Authorities>();
    }
    static void TearDownTestSuite() { authorities_.reset(); }

    void SetUp() override { UpdateStrings(Language::Francais); }

    // Runs one lookup of kLogin to the address, trusting the authority (the
    // test CA unless given) beside the system's, and returns how it ended.
    LookupOutcome Lookup(const QUrl &webRoot, std::chrono::milliseconds timeout = std::chrono::seconds(60),
                         const QSslCertificate &authority = authorities_->trusted.Certificate())
    {
        // The endpoint carries kKey, and the client options carry the authority and the time-out;
        // the lookup is destroyed when this function returns.
        ServerLookup lookup({webRoot, kKey}, {{authority}, timeout}, config_, accounts_);
        std::optional<LookupOutcome> outcome;
        QEventLoop loop;
        // Quits the loop as soon as the completion runs, so a quick lookup does not wait for the
        // safety timer.
        lookup.Start([&](const LookupOutcome &ended) {
            outcome = ended;
            loop.quit();
        });
        // Only a broken lookup needs this limit; it fails the test below.
        QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(outcome.has_value()) << "the lookup never ended";
        // An empty outcome is returned after the failed expectation, so the caller's checks still
        // run.
        return outcome.value_or(LookupOutcome{});
    }

    static std::unique_ptr<Authorities> authorities_;
    // Tests read the server back with ".talvo.example" appended, so "ancien" reads as
    // "ancien.talvo.example".
    IXMLConfigType config_ = testing_support::WorkingSettings(kLogin, u"ancien"_s);
    IXMLConfMultType accounts_ =
        testing_support::Accounts({{kLogin, u"ancien"_s}, {u"autre@exemple.fr"_s, u"sftp9"_s}});
};

std::unique_ptr<Authorities> ServerLookupTest::authorities_;

TEST_F(ServerLookupTest, ProbesThenPostsTheFormPercentEncoded)
{
    FakeServiceWeb service(authorities_->trustedServer);
    service.SetPostAnswer({200, "<reponse><serveur>sftp12</serveur><etat>AC</etat></reponse>"});

    Lookup(service.WebRoot());

    const auto &requests = service.Requests();
    // Exactly two requests are expected: the probe as a GET, then the form as a POST, both to the
    // lookup page.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api_check_server.php");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/api_check_server.php");
    EXPECT_EQ(requests[1].contentType, "application/x-www-form-urlencoded");
    // The body starts with "&"; "&", "=", the space, "é" (as UTF-8) and "@" are escaped, while "."
    // is not.
    EXPECT_EQ(requests[1].body, "&login=jean%26co%3D1%20%C3%A9%40exemple.fr&key=SECRETKY&source=logiciel");
    // Decoding the body gives back the original login.
    const QUrlQuery form(QString::fromLatin1(requests[1].body));
    EXPECT_EQ(form.queryItemValue(u"login"_s, QUrl::FullyDecoded), kLogin);
}

struct ReplyKind {
    const char *name;
    int status;
    const char *body;
    LookupResult result;
    const char *errorText; // UTF-8; a prefix for MalformedReply
    // The first label expected in the settings; the test appends ".talvo.example" before
    // comparing.
    const char *storedServer;
    const char *accountState;
};

void PrintTo(const ReplyKind &kind, std::ostream *out)
{
    *out << kind.name;
}

class LookupReplyKindTest : public ServerLookupTest, public ::testing::WithParamInterface<ReplyKind> {};

TEST_P(LookupReplyKindTest, EndsAndStoresAsTheReplySays)
{
    const ReplyKind &kind = GetParam();
    FakeServiceWeb service(authorities_->trustedServer);
    service.SetPostAnswer({kind.status, kind.body});

    const LookupOutcome outcome = Lookup(service.WebRoot());

    EXPECT_EQ(outcome.result, kind.result);
    if (kind.result == LookupResult::MalformedReply) {
        // The parser's message follows.
        EXPECT_TRUE(outcome.errorText.startsWith(QString::fromUtf8(kind.errorText)))
            << outcome.errorText.toStdString();
    } else {
        EXPECT_EQ(outcome.errorText, QString::fromUtf8(kind.errorText));
    }
    EXPECT_EQ(outcome.accountState.value_or(QString()), QString::fromUtf8(kind.accountState));
    // The account with the working login must follow the settings, while the other keeps "sftp9".
    const QString stored = QString::fromUtf8(kind.storedServer) + u".talvo.example"_s;
    EXPECT_EQ(config_->Get_server(), stored);
    EXPECT_EQ(accounts_->Get_Users().Get_User(0).Get_server(), stored);
    EXPECT_EQ(accounts_->Get_Users().Get_User(1).Get_server(), u"sftp9.talvo.example"_s);
}

// "ServerAndState" sends a full name yet expects only "sftp12" stored. "NotXml" comes with status
// 500 and still ends as MalformedReply. "WrongLogin" carries a serveur that must not be stored.
// Every failing case keeps "ancien".
INSTANTIATE_TEST_SUITE_P(
    Replies, LookupReplyKindTest,
    ::testing::Values(
        ReplyKind{"ServerAndState", 200,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<reponse><serveur>sftp12.talvo.example</serveur><etat>AC</etat></reponse>\n",
                  LookupResult::Answered, "", "sftp12", "AC"},
        ReplyKind{
            "BrowserXmlView", 200,
            "En-tete de la vue XML\n- <reponse>\n  <serveur>sftp7</serveur>\n  <etat>SU</etat>\n  </reponse>",
            LookupResult::Answered, "", "sftp7", "SU"},
        ReplyKind{"StateWithoutServer", 200, "<reponse><etat>AC</etat></reponse>", LookupResult::Answered, "",
                  "ancien", "AC"},
        ReplyKind{"NotXml", 500, "<html><body>Erreur interne", LookupResult::MalformedReply,
                  "La tentative de connexion à échoué, veuillez essayer ulterieurement.: ", "ancien", ""},
        ReplyKind{"WrongLogin", 200, "<reponse><errno>1</errno><serveur>sftp5</serveur></reponse>",
                  LookupResult::BadLogin, "Identifiants de connexion erronés", "ancien", ""},
        ReplyKind{"WrongKey", 200, "<reponse><errno>2</errno></reponse>", LookupResult::BadKey,
                  "Mauvaise clée", "ancien", ""},
        ReplyKind{"OtherError", 200,
                  "<reponse><errno>7</errno><lastErrorComment>Compte suspendu</lastErrorComment></reponse>",
                  LookupResult::ServiceError, "Compte suspendu", "ancien", ""},
        ReplyKind{"OtherErrorWithoutComment", 200, "<reponse><errno>7</errno></reponse>",
                  LookupResult::ServiceError, "", "ancien", ""},
        ReplyKind{"EmptyReply", 200, "", LookupResult::NoReply, "", "ancien", ""}),
    [](const ::testing::TestParamInfo<ReplyKind> &info) { return std::string(info.param.name); });

// The lookup of a login being added asks about that login and stores the
// server nowhere: the active account and the working settings keep theirs.
TEST_F(ServerLookupTest, ALookupForAnotherLoginStoresNothing)
{
    FakeServiceWeb service(authorities_->trustedServer);
    service.SetPostAnswer({200, "<reponse><serveur>sftp12</serveur><etat>AC</etat></reponse>"});
    // No time-out is given, so the default in the options applies.
    ServerLookup lookup({service.WebRoot(), kKey}, {{authorities_->trusted.Certificate()}}, config_, accounts_);
    std::optional<LookupOutcome> outcome;
    QEventLoop loop;
    lookup.StartFor(u"autre@exemple.fr"_s, [&](const LookupOutcome &ended) {
        outcome = ended;
        loop.quit();
    });
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result, LookupResult::Answered);
    EXPECT_EQ(outcome->server, u"sftp12"_s);
    ASSERT_EQ(service.Requests().size(), 2u);
    // The form names the login asked about, not the working settings' login.
    EXPECT_EQ(service.Requests()[1].body, "&login=autre%40exemple.fr&key=SECRETKY&source=logiciel");
    // Neither the settings nor either account changes.
    EXPECT_EQ(config_->Get_server(), u"ancien.talvo.example"_s);
    EXPECT_EQ(accounts_->Get_Users().Get_User(0).Get_server(), u"ancien.talvo.example"_s);
    EXPECT_EQ(accounts_->Get_Users().Get_User(1).Get_server(), u"sftp9.talvo.example"_s);

    // The next lookup of the working settings' login stores again.
    outcome.reset();
    // The same object is reused: a plain Start asks about the working login again and stores
    // "sftp12".
    lookup.Start([&](const LookupOutcome &ended) {
        outcome = ended;
        loop.quit();
    });
    loop.exec();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(config_->Get_server(), u"sftp12.talvo.example"_s);
}

// A reply of the service holding a server, padded with blanks to `size` bytes.
QByteArray ServerReplyOfSize(qsizetype size)
{
    // For a size of 100, this gives the 34-byte head, 56 blanks and the 10-byte end; a smaller
    // size than 44 still yields 44 bytes.
    QByteArray reply = "<reponse><serveur>sftp12</serveur>";
    const QByteArray end = "</reponse>";
    return reply + QByteArray(size - reply.size() - end.size(), ' ') + end;
}

struct SizeCase {
    const char *name;
    bool probe; // the probe's reply has the size, else the post's
    qsizetype size;
    bool unfinished;
    LookupResult result;
    const char *storedServer;
};

void PrintTo(const SizeCase &size, std::ostream *out)
{
    *out << size.name;
}

class ReplySizeTest : public ServerLookupTest, public ::testing::WithParamInterface<SizeCase> {};

// A reply past the cap counts as no reply and is stopped once past it: the
// unfinished one would otherwise run until the time-out.
TEST_P(ReplySizeTest, AReplyPastTheCapIsNoReply)
{
    const SizeCase &size = GetParam();
    FakeServiceWeb service(authorities_->trustedServer);
    // Only the body and the unfinished flag are set; the status stays 200.
    const FakeServiceWeb::Answer sized{.body = ServerReplyOfSize(size.size), .unfinished = size.unfinished};
    if (size.probe) {
        service.SetProbeAnswer(sized);
    }
    // When the probe's reply is the oversized one, the post gets an ordinary 200-byte reply, so
    // only the probe's size decides the outcome.
    service.SetPostAnswer(size.probe ? FakeServiceWeb::Answer{.body = ServerReplyOfSize(200)} : sized);

    const LookupOutcome outcome = Lookup(service.WebRoot());

    EXPECT_EQ(outcome.result, size.result);
    EXPECT_EQ(config_->Get_server(), QString::fromUtf8(size.storedServer) + u".talvo.example"_s);
    // The fake counts no open connection only once the client has closed it, which shows that the
    // oversized read was cut off.
    EXPECT_TRUE(service.WaitUntil([&] { return service.OpenConnections() == 0; }))
        << "the request was not stopped";
}

// A reply exactly at kWebReplyCap is read, and one byte more is no reply. An unfinished reply 64
// times the cap must end as no reply rather than at the time-out. An oversized probe reply makes
// the service count as unreachable.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ReplySizeTest,
    ::testing::Values(
        SizeCase{"AtTheCap", false, kWebReplyCap, false, LookupResult::Answered, "sftp12"},
        SizeCase{"OneBytePast", false, kWebReplyCap + 1, false, LookupResult::NoReply, "ancien"},
        SizeCase{"UnfinishedFarPast", false, 64 * kWebReplyCap, true, LookupResult::NoReply, "ancien"},
        SizeCase{"ProbePast", true, kWebReplyCap + 1, false, LookupResult::Unreachable, "ancien"}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

// A 401 answer to the probe still counts as reachable, so the post goes ahead and stores "sftp3".
TEST_F(ServerLookupTest, AProbeAnsweredWith401IsReachable)
{
    FakeServiceWeb service(authorities_->trustedServer);
    service.SetProbeAnswer({401, {}});
    service.SetPostAnswer({200, "<reponse><serveur>sftp3</serveur></reponse>"});

    EXPECT_EQ(Lookup(service.WebRoot()).result, LookupResult::Answered);
    EXPECT_EQ(config_->Get_server(), u"sftp3.talvo.example"_s);
}

class ProbeStatusTest : public ServerLookupTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProbeStatusTest, AProbeAnsweredWithAnotherStatusIsUnreachable)
{
    FakeServiceWeb service(authorities_->trustedServer);
    // No post answer is set; the probe's status alone must end the lookup.
    service.SetProbeAnswer({GetParam(), {}});

    const LookupOutcome outcome = Lookup(service.WebRoot());

    EXPECT_EQ(outcome.result, LookupResult::Unreachable);
    // The error text names the host and port that were tried.
    EXPECT_EQ(outcome.errorText,
              u"Impossible de se connecter [127.0.0.1:%1]"_s.arg(service.WebRoot().port()));
    // No post follows a failed probe.
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].method, "GET");
}

// Every status but 200 and 401: missing, failing, moved.
INSTANTIATE_TEST_SUITE_P(Statuses, ProbeStatusTest, ::testing::Values(404, 500, 302));

TEST_F(ServerLookupTest, AnUnreachableAddressEndsAtOnceWithTheHost)
{
    // Listening and then closing leaves a port on which nothing answers, so the connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();

    const LookupOutcome outcome = Lookup(QUrl(u"https://127.0.0.1:%1/"_s.arg(port)));

    EXPECT_EQ(outcome.result, LookupResult::Unreachable);
    EXPECT_EQ(outcome.errorText, u"Impossible de se connecter [127.0.0.1:%1]"_s.arg(port));
    EXPECT_EQ(config_->Get_server(), u"ancien.talvo.example"_s);
}

TEST_F(ServerLookupTest, ACertificateOfAnotherAuthorityIsRefused)
{
    FakeServiceWeb service(authorities_->strangerServer);
    service.SetPostAnswer({200, "<reponse><serveur>pirate</serveur></reponse>"});

    const LookupOutcome outcome = Lookup(service.WebRoot());

    EXPECT_EQ(outcome.result, LookupResult::Unreachable);
    // The TLS handshake began but no request arrived, so the certificate was refused before any
    // HTTP was sent, and "pirate" is never stored.
    EXPECT_GE(service.HandshakesStarted(), 1);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(config_->Get_server(), u"ancien.talvo.example"_s);
}

TEST_F(ServerLookupTest, TheSameServerIsAcceptedOnceItsAuthorityIsTrusted)
{
    FakeServiceWeb service(authorities_->strangerServer);
    service.SetPostAnswer({200, "<reponse><serveur>sftp4</serveur></reponse>"});

    // Trusting the stranger CA makes the same server acceptable.
    const LookupOutcome outcome =
        Lookup(service.WebRoot(), std::chrono::seconds(60), authorities_->stranger.Certificate());

    EXPECT_EQ(outcome.result, LookupResult::Answered);
    EXPECT_EQ(config_->Get_server(), u"sftp4.talvo.example"_s);
}

TEST_F(ServerLookupTest, APostWithoutReplyEndsAtTheTimeOutAndIsStopped)
{
    FakeServiceWeb service(authorities_->trustedServer);
    // Silent: the post is received but never answered.
    service.SetPostAnswer({200, {}, {}, /*silent=*/true});

    const LookupOutcome outcome = Lookup(service.WebRoot(), kShortTimeout);

    EXPECT_EQ(outcome.result, LookupResult::TimedOut);
    // A time-out carries no error text to show.
    EXPECT_FALSE(outcome.ShowsError());
    EXPECT_EQ(config_->Get_server(), u"ancien.talvo.example"_s);
    ASSERT_EQ(service.Requests().size(), 2u);
    EXPECT_EQ(service.Requests()[1].method, "POST");
    // The client must close the abandoned connection once its time-out has passed.
    EXPECT_TRUE(service.WaitUntil([&] { return service.OpenConnections() == 0; }))
        << "the request was not stopped";
}

TEST_F(ServerLookupTest, AProbeWithoutReplyEndsAtTheTimeOutAsUnreachable)
{
    FakeServiceWeb service(authorities_->trustedServer);
    service.SetProbeAnswer({200, {}, {}, /*silent=*/true});

    const LookupOutcome outcome = Lookup(service.WebRoot(), kShortTimeout);

    // A probe that never answers ends as Unreachable, not TimedOut, and no post is sent.
    EXPECT_EQ(outcome.result, LookupResult::Unreachable);
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].method, "GET");
}

TEST_F(ServerLookupTest, StartingAgainAbandonsTheRunningLookup)
{
    FakeServiceWeb service(authorities_->trustedServer);
    service.SetPostAnswer({200, {}, {}, /*silent=*/true});
    auto lookup = std::make_unique<ServerLookup>(ServiceEndpoint{service.WebRoot(), kKey},
                                                 WebClientOptions{{authorities_->trusted.Certificate()}},
                                                 config_, accounts_);
    int firstEnded = 0;
    lookup->Start([&](const LookupOutcome &) { ++firstEnded; });
    // Waits until the first lookup's post has arrived, so the second Start abandons a lookup in
    // progress.
    ASSERT_TRUE(service.WaitUntil([&] { return service.Requests().size() == 2; }));

    // Posts are answered from now on, so only the second lookup can end with a server.
    service.SetPostAnswer({200, "<reponse><serveur>sftp6</serveur></reponse>"});
    std::optional<LookupOutcome> second;
    QEventLoop loop;
    lookup->Start([&](const LookupOutcome &ended) {
        second = ended;
        lookup.reset(); // a completion may end its lookup
        loop.quit();
    });
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->result, LookupResult::Answered);
    // The abandoned lookup's completion never ran.
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(config_->Get_server(), u"sftp6.talvo.example"_s);
    // Both the abandoned connection and the finished one end up closed.
    EXPECT_TRUE(service.WaitUntil([&] { return service.OpenConnections() == 0; }));
}

// Collects every message of the process while it lives.
class MessageCapture {
public:
    // The handler is a lambda without captures, so it reaches the list through the static pointer;
    // this means only one capture can be live at a time.
    MessageCapture()
    {
        lines_ = &captured_;
        // Enables debug output in every category, so no log line escapes the check.
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { lines_->append(message); });
    }
    ~MessageCapture()
    {
        // Restores the earlier handler and the default filter rules.
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules({});
        lines_ = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    const QStringList &Lines() const { return captured_; }

private:
    static inline QStringList *lines_ = nullptr;
    QStringList captured_;
    QtMessageHandler previous_ = nullptr;
};

// Three failing lookups: a refused certificate, a post time-out and a wrong-login reply.
TEST_F(ServerLookupTest, NoLogLineHoldsTheKeyOrTheLogin)
{
    FakeServiceWeb stranger(authorities_->strangerServer);
    FakeServiceWeb silent(authorities_->trustedServer);
    silent.SetPostAnswer({200, {}, {}, /*silent=*/true});
    FakeServiceWeb answering(authorities_->trustedServer);
    answering.SetPostAnswer({200, "<reponse><errno>1</errno></reponse>"});

    MessageCapture capture;
    Lookup(stranger.WebRoot());
    Lookup(silent.WebRoot(), kShortTimeout);
    Lookup(answering.WebRoot());

    // With no captured line, the check below would pass trivially.
    ASSERT_FALSE(capture.Lines().isEmpty()) << "the failures above should have been logged";
    // The login is also searched for in its percent-encoded form, as it is sent in the form.
    const QString encodedLogin = QString::fromLatin1(QUrl::toPercentEncoding(kLogin));
    for (const QString &line : capture.Lines()) {
        EXPECT_FALSE(line.contains(kKey)) << line.toStdString();
        EXPECT_FALSE(line.contains(kLogin) || line.contains(encodedLogin)) << line.toStdString();
    }
}

} // namespace
} // namespace talvo
