// Connect against the real peers: attempts and their waits, the resolved address
// and its fall-back, and the log lines of each kind of failure.

#include "sftp_tool_test_support.h"

#include "session/sftp_result.h"

#include "bindings/settings_context.h"
#include "catalogue/global_messages.h"
#include "datamodule/server_address.h"
#include "dead_port.h"
#include "sftp/stop_signal.h"
#include "tcp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing_support::TDeadPort;

using testing_support::CatalogueLine;
using testing_support::LogDump;
using testing_support::Logged;
using testing_support::TTcpRelay;
using testing_support::TToolTest;

// A relay that counts the connections made to it and drops each one: every open fails.
class TCountingDoor {
public:
    // The callback runs for each incoming connection; it returns an empty optional and so names no
    // port to forward to, which makes the open fail.
    TCountingDoor()
        : relay_([this](int) {
              ++opens_;
              return std::optional<std::uint16_t>();
          })
    {
    }
    std::uint16_t Port() const { return relay_.Port(); }
    int Opens() const { return opens_; }

private:
    // Atomic because the relay's callback and Opens may run on different threads.
    std::atomic<int> opens_{0};
    // Declared after opens_ because members are built in declaration order, so the counter exists
    // before the relay that captures this can call back.
    TTcpRelay relay_;
};

// The lookup ignores the host name and returns the given IP, and wait() blocks until the
// background resolve has stored it, so a tool made right after sees it.
void SetServerIP(ServerAddress &address, const char *ip)
{
    const QString value = QString::fromLatin1(ip);
    address
        .ResolveInBackground(
            QStringLiteral("server"), [value](const QString &) { return QStringList{value}; },
            std::chrono::hours(1))
        .wait();
}

using ToolConnectTest = TToolTest;

TEST_F(ToolConnectTest, AttemptsMaxIsTheNumberOfOpensAndEachWaitIsDelayPlusOneTicks)
{
    struct TCase {
        int attemptsMax;
        int delay;
        int opens;
        int ticks;
    };
    // Each case is {attemptsMax, delay, opens, ticks}. Zero attempts still opens once, and one
    // attempt never waits. Five attempts with no delay wait 4 times at one tick each. Three
    // attempts with delay 30 wait twice at 31 ticks each, 62 in all. So ticks = (opens - 1) *
    // (delay + 1).
    for (const TCase c : {TCase{0, 0, 1, 0}, TCase{1, 3, 1, 0}, TCase{5, 0, 5, 4}, TCase{3, 30, 3, 62}}) {
        TCountingDoor door;
        auto settings = DirectSettings();
        settings.port = door.Port();
        settings.attemptsMax = c.attemptsMax;
        settings.attemptsDelay = c.delay;
        *ticks_ = 0;
        auto tool = MakeTool(settings);
        std::vector<int> remaining;
        // The callback fires once per tick with the seconds still to wait, so its first value is
        // the delay and its last is 0.
        tool->OnRetryWait = [&](int seconds) { remaining.push_back(seconds); };
        EXPECT_EQ(tool->Connect(), srCannotConnect);
        EXPECT_EQ(door.Opens(), c.opens) << "AttemptsMax " << c.attemptsMax;
        EXPECT_EQ(*ticks_, c.ticks) << "AttemptsMax " << c.attemptsMax;
        ASSERT_EQ(int(remaining.size()), c.ticks);
        if (c.ticks > 0) {
            EXPECT_EQ(remaining.front(), c.delay);
            EXPECT_EQ(remaining.back(), 0);
        }
    }
}

// The injected retryTick replaces the real one-second wait. It checks that the tool passes its own
// stop signal, then requests the stop on the third tick, so Connect must end with srStopped after
// one open and no second attempt.
TEST_F(ToolConnectTest, AStopDuringTheWaitStopsAtTheNextTick)
{
    TCountingDoor door;
    auto settings = DirectSettings();
    settings.port = door.Port();
    settings.attemptsMax = 5;
    settings.attemptsDelay = 30;
    TStopSignal stop;
    TSessionContext context;
    context.settings = settings;
    context.knownHostsFile = local_->Path() / "known_hosts";
    int ticks = 0;
    context.retryTick = [&](const TStopSignal *signal) {
        EXPECT_EQ(signal, &stop);
        if (++ticks == 3)
            stop.Request();
    };
    TSFTPTool tool(&stop, testing_support::FrenchLang(), std::move(context));
    EXPECT_EQ(tool.Connect(), srStopped);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(door.Opens(), 1);
    EXPECT_TRUE(Logged(tool, CatalogueLine("strsSFTP_Arret"))) << LogDump(tool).toStdString();
}

// The real tick ends at once when the stop is requested, not after its second.
TEST(WaitOneSecondTest, ReturnsAtOnceWhenTheStopIsRequested)
{
    // The signal is already requested before the wait starts, so WaitOneSecond must see it instead
    // of sleeping its full second.
    TStopSignal stop;
    stop.Request();
    WaitOneSecond(&stop); // a hang here fails the test by its time-out
    SUCCEED();
}

// After a good connect CurrentDir stays "." while GetCurrentDir asks the server and gets "/". The
// connecting line carries the host 127.0.0.1.
TEST_F(ToolConnectTest, GoodConnectLogsAndLeavesTheCurrentFolderDot)
{
    auto tool = MakeTool(DirectSettings());
    EXPECT_EQ(tool->Connect(), srOk);
    EXPECT_TRUE(tool->Authenticated);
    EXPECT_TRUE(tool->AuthEventSeen);
    EXPECT_EQ(tool->CurrentDir, QStringLiteral("."));
    EXPECT_TRUE(Logged(*tool, Messages()->strsLogConnecting + QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(Logged(*tool, Messages()->strsLogConnected));
    QString home;
    EXPECT_EQ(tool->GetCurrentDir(home), srOk);
    EXPECT_EQ(home, QStringLiteral("/"));
}

// The working settings name the loopback server whole when the service domain
// setting is empty, and its name is still resolved as any host's.
TEST_F(ToolConnectTest, AnEmptyServiceDomainReachesTheServerByItsWholeName)
{
    // An empty Service/Domain is written into a fresh registry file and the config is built from
    // it. An IP literal and localhost must then both connect and appear in the connecting line
    // exactly as set.
    const QString ini = QString::fromStdString((local_->Path() / "registry.ini").string());
    ASSERT_TRUE(RegistryStore(ini).Write(QStringLiteral("Service/Domain"), QString()));
    const IXMLConfigType config = NewConfig(SettingsContext::FromStore(RegistryStore(ini)));
    const TSessionSettings direct = DirectSettings();
    for (const QString &server : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        config->Set_server(server);
        config->Set_login(direct.login);
        config->Set_motdepasseserveur(direct.password);
        config->Set_Port(direct.port);
        // One attempt, so a failure shows at once without retry waits.
        config->Set_AttemptsMax(1);
        auto tool = MakeTool(SessionSettingsFrom(*config));
        EXPECT_EQ(tool->Connect(), srOk) << LogDump(*tool).toStdString();
        EXPECT_TRUE(Logged(*tool, Messages()->strsLogConnecting + server)) << LogDump(*tool).toStdString();
    }
}

TEST_F(ToolConnectTest, AFailedOpenOnTheResolvedAddressFallsBackToTheHostForEveryLaterConnect)
{
    ServerAddress serverIP;
    SetServerIP(serverIP, "127.0.0.2"); // sshd listens on 127.0.0.1 only
    auto first = MakeTool(DirectSettings(), nullptr, &serverIP);
    EXPECT_EQ(first->Connect(), srOk) << LogDump(*first).toStdString();
    EXPECT_TRUE(serverIP.Get().isEmpty());
    EXPECT_TRUE(Logged(*first, Messages()->strsLogConnecting + QStringLiteral("127.0.0.2")));

    auto later = MakeTool(DirectSettings(), nullptr, &serverIP);
    EXPECT_EQ(later->Connect(), srOk);
    EXPECT_TRUE(Logged(*later, Messages()->strsLogConnecting + QStringLiteral("127.0.0.1")));
}

TEST_F(ToolConnectTest, AWorkingResolvedAddressIsUsedAndKept)
{
    ServerAddress serverIP;
    SetServerIP(serverIP, "127.0.0.1");
    auto settings = DirectSettings();
    settings.server = QStringLiteral("unknown..host");
    auto tool = MakeTool(settings, nullptr, &serverIP);
    EXPECT_EQ(tool->Connect(), srOk);
    EXPECT_EQ(serverIP.Get(), QStringLiteral("127.0.0.1"));
}

// Each row changes one setting of working direct settings and allows two attempts. It expects
// srCannotConnect, an inactive client, and each listed line somewhere in the log.
TEST_F(ToolConnectTest, EachFailureKindHasItsLogLines)
{
    const TDeadPort dead;
    const QString port = QString::number(servers_->sftpPort);
    struct TCase {
        const char *name;
        std::function<void(TSessionSettings &)> change;
        QStringList lines; // after the attempts
    };
    const QString refusedText = QStringLiteral("connection refused (socket error 10061)");
    // A proxy that refuses the password given: the rows differ in its kind and port.
    const auto wrongProxyPassword = [this](TProxyKind kind, std::uint16_t proxyPort) {
        return [this, kind, proxyPort](TSessionSettings &s) {
            s.socksType = kind;
            s.socksServer = QStringLiteral("127.0.0.1");
            s.socksPort = proxyPort;
            s.socksAuth = true;
            s.socksUserName = QString::fromStdString(servers_->user);
            s.socksPassword = QStringLiteral("wrong");
        };
    };
    // All three proxy rows expect this same line: the target host and SFTP port, with the proxy's
    // authentication failure as the reason, whatever the proxy kind.
    const QStringList proxyRefused{
        CatalogueLine("strsSFTP_ImpossibleConnecter2", {"127.0.0.1", port, "proxy authentication failed"})};
    // The wrong-password row expects the authentication error and two more catalogue lines. The
    // refused-port row names the dead port rather than the SFTP one, and the unknown-host row
    // names the host with the SFTP port.
    const TCase cases[] = {
        {"wrong password",
         [](TSessionSettings &s) { s.password = QStringLiteral("not the password"); },
         {Messages()->strsLogErreurAuthentification,
          CatalogueLine("strsSFTP_Impossibleconnecter", {"127.0.0.1", port}),
          CatalogueLine("strsSFTP_Maintenance")}},
        {"refused port",
         [&](TSessionSettings &s) { s.port = dead.Port(); },
         {CatalogueLine("strsSFTP_ImpossibleConnecter2",
                        {"127.0.0.1", QString::number(dead.Port()), refusedText})}},
        {"unknown host",
         [](TSessionSettings &s) { s.server = QStringLiteral("unknown..host"); },
         {CatalogueLine("strsSFTP_ServerPort", {"unknown..host", port}),
          CatalogueLine("strsSFTP_paramcorrect")}},
        {"wrong SOCKS 5 password", wrongProxyPassword(TProxyKind::Socks5, servers_->socksAuthPort), proxyRefused},
        // A stored number with no name of its own still means SOCKS, of the client's
        // own version (5 when new): only a SOCKS 5 proxy asks for the password.
        {"unnamed proxy number, wrong SOCKS password", wrongProxyPassword(TProxyKind(7), servers_->socksAuthPort),
         proxyRefused},
        {"wrong HTTP proxy password", wrongProxyPassword(TProxyKind::HttpTunnel, servers_->httpProxyAuthPort),
         proxyRefused},
    };
    // Each row starts from fresh direct settings, so one row's change never carries into the next.
    for (const TCase &c : cases) {
        auto settings = DirectSettings();
        settings.attemptsMax = 2;
        c.change(settings);
        auto tool = MakeTool(settings);
        EXPECT_EQ(tool->Connect(), srCannotConnect) << c.name;
        EXPECT_FALSE(tool->Client.Active());
        for (const QString &line : c.lines)
            EXPECT_TRUE(Logged(*tool, line)) << c.name << ": " << line.toStdString() << "\nin\n"
                                             << LogDump(*tool).toStdString();
    }
}

// Three attempts give three authentication error lines, one per attempt, and the wrong password
// text appears in no line.
TEST_F(ToolConnectTest, WrongPasswordLogsTheAuthenticationErrorAtEachAttempt)
{
    auto settings = DirectSettings();
    settings.password = QStringLiteral("not the password");
    settings.attemptsMax = 3;
    auto tool = MakeTool(settings);
    EXPECT_EQ(tool->Connect(), srCannotConnect);
    EXPECT_FALSE(tool->Authenticated);
    EXPECT_EQ(tool->LogLines().filter(Messages()->strsLogErreurAuthentification).size(), 3);
    EXPECT_FALSE(LogDump(*tool).contains(QStringLiteral("not the password"))) << "secrets are never logged";
}

// After a first good connect, known_hosts is overwritten with a different ed25519 record for the
// server's [host]:port. The second connect must fail with "host key changed", and AuthEventSeen
// false shows that authentication was never reached.
TEST_F(ToolConnectTest, AChangedHostKeyIsRefusedAndLogged)
{
    auto tool = MakeTool(DirectSettings());
    ASSERT_EQ(tool->Connect(), srOk);
    tool->Client.Close();
    const std::string record =
        "[127.0.0.1]:" + std::to_string(servers_->sftpPort) +
        " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIEJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJC\n";
    testing_support::WriteWholeFile(local_->Path() / "known_hosts", record);
    auto second = MakeTool(DirectSettings());
    EXPECT_EQ(second->Connect(), srCannotConnect);
    EXPECT_TRUE(LogDump(*second).contains(QStringLiteral("host key changed")))
        << LogDump(*second).toStdString();
    EXPECT_FALSE(second->AuthEventSeen) << "the password must not reach an unverified server";
}

// The port is a pointer to a TTestServers member, so it is read from servers_ only when the test
// runs, after the servers exist.
struct TProxyRoute {
    const char *name;
    TProxyKind socksType;
    bool withPassword;
    std::uint16_t testing_support::TTestServers::*port;
};

class ToolProxyTest : public TToolTest, public testing::WithParamInterface<TProxyRoute> {};

// The whole route is checked by listing the root through the proxy, which must show the
// votrecompte folder.
TEST_P(ToolProxyTest, ConnectsAndListsThroughTheProxy)
{
    auto settings = DirectSettings();
    settings.socksType = GetParam().socksType;
    settings.socksServer = QStringLiteral("127.0.0.1");
    settings.socksPort = servers_->*GetParam().port;
    settings.socksAuth = GetParam().withPassword;
    settings.socksUserName = QString::fromStdString(servers_->user);
    settings.socksPassword = QString::fromStdString(servers_->password);
    auto tool = MakeTool(settings);
    ASSERT_EQ(tool->Connect(), srOk) << LogDump(*tool).toStdString();
    EXPECT_EQ(tool->ListFiles(QStringLiteral("/"), false), srOk);
    EXPECT_TRUE(std::any_of(tool->Listing.begin(), tool->Listing.end(),
                            [](const TElSftpFileInfo &entry) { return entry.Name == "votrecompte"; }));
}

using S = testing_support::TTestServers;
// The last lambda ends each instance's name with the row name, for example Socks5WithPassword.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolProxyTest,
    testing::Values(TProxyRoute{"Socks4", TProxyKind::Socks4, false, &S::socksPort},
                    TProxyRoute{"Socks5", TProxyKind::Socks5, false, &S::socksPort},
                    TProxyRoute{"Socks5WithPassword", TProxyKind::Socks5, true, &S::socksAuthPort},
                    TProxyRoute{"HttpTunnel", TProxyKind::HttpTunnel, false, &S::httpProxyPort},
                    TProxyRoute{"HttpTunnelWithPassword", TProxyKind::HttpTunnel, true,
                                &S::httpProxyAuthPort}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace talvo
