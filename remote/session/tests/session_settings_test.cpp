// The session's copy of the working settings.

#include "session/session_settings.h"

#include "bindings/settings_context.h"
#include "qstring_printer.h"
#include "registry/secret_settings.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(SessionSettingsTest, CopiesTheValuesTheSessionReads)
{
    // The built-in secrets give the key and default proxy password that the context for NewConfig
    // takes; the locale is default and the last field is null.
    const SecretSettings secrets = SecretSettings::BuiltIn();
    auto context = std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr});
    const IXMLConfigType config = NewConfig(context);
    // The server is set as a short name, but the getter returns a longer name starting with
    // "sftp12.", and the copy must hold that getter result.
    config->Set_server(QStringLiteral("sftp12"));
    config->Set_login(QStringLiteral("someone"));
    config->Set_motdepasseserveur(QStringLiteral("secret"));
    config->Set_Port(2222);
    config->Set_AttemptsMax(4);
    config->Set_AttemptsDeleay(7);
    config->Set_MaxUpload(128);
    // The stored number 2 is expected to come out below as TProxyKind::Socks5.
    config->Set_SocksType(2);
    config->Set_SocksServer(QStringLiteral("proxy"));
    config->Set_SocksPort(1081);
    config->Set_SocksAuth(true);
    config->Set_SocksUserName(QStringLiteral("proxy user"));
    config->Set_SocksPassword(QStringLiteral("proxy secret"));

    // Every value set above is checked against the copy, both passwords included, so a field that
    // is dropped or swapped fails here.
    const TSessionSettings s = SessionSettingsFrom(*config);
    EXPECT_EQ(s.server, config->Get_server());
    EXPECT_TRUE(s.server.startsWith(QStringLiteral("sftp12.")));
    EXPECT_EQ(s.login, QStringLiteral("someone"));
    EXPECT_EQ(s.password, QStringLiteral("secret"));
    EXPECT_EQ(s.port, 2222);
    EXPECT_EQ(s.attemptsMax, 4);
    EXPECT_EQ(s.attemptsDelay, 7);
    EXPECT_EQ(s.maxUpload, 128);
    EXPECT_EQ(s.socksType, TProxyKind::Socks5);
    EXPECT_EQ(s.socksServer, QStringLiteral("proxy"));
    EXPECT_EQ(s.socksPort, 1081);
    EXPECT_TRUE(s.socksAuth);
    EXPECT_EQ(s.socksUserName, QStringLiteral("proxy user"));
    EXPECT_EQ(s.socksPassword, QStringLiteral("proxy secret"));
}

} // namespace
} // namespace talvo
