/*
 * Fills a TSessionSettings field by field from the configuration's getters, taking each value as
 * stored.
 */
#include "session/session_settings.h"

namespace talvo {

TSessionSettings SessionSettingsFrom(const TXMLConfigType &config)
{
    TSessionSettings settings;
    settings.server = config.Get_server();
    settings.serverNaming = config.ServerNames();
    settings.login = config.Get_login();
    settings.password = config.Get_motdepasseserveur();
    settings.port = config.Get_Port();
    settings.attemptsMax = config.Get_AttemptsMax();
    settings.attemptsDelay = config.Get_AttemptsDeleay();
    settings.maxUpload = config.Get_MaxUpload();
    // The stored number is cast as it is, so a value outside the named ones is kept rather than
    // turned into None.
    settings.socksType = TProxyKind(config.Get_SocksType());
    settings.socksServer = config.Get_SocksServer();
    settings.socksPort = config.Get_SocksPort();
    settings.socksAuth = config.Get_SocksAuth();
    settings.socksUserName = config.Get_SocksUserName();
    settings.socksPassword = config.Get_SocksPassword();
    return settings;
}

} // namespace talvo
