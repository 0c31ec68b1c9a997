#pragma once
// The part of the working settings that one SFTP session reads: a copy taken when
// the owner thread starts, so no other thread's edit changes it under the session.

#include "config/config_document.h"

#include <QString>

namespace talvo {

// "SocksType": how a connection reaches the server. Stored as a number; a number
// not named here still means a SOCKS proxy, of the version the client already has.
enum class TProxyKind : int { None = 0, Socks4 = 1, Socks5 = 2, HttpTunnel = 3 };

struct TSessionSettings {
    QString server; // "server", with the service domain
    ServerNaming serverNaming;
    QString login;
    QString password; // "motdepasseserveur"
    int port = 22;
    int attemptsMax = 5;
    int attemptsDelay = 30; // "AttemptsDeleay": seconds between two attempts, waited as Delay + 1 ticks
    int maxUpload = 0;      // speed limit of both directions; 0: none
    TProxyKind socksType = TProxyKind::None;
    QString socksServer;
    int socksPort = 1080;
    bool socksAuth = false;
    QString socksUserName;
    QString socksPassword;
};

TSessionSettings SessionSettingsFrom(const TXMLConfigType &config);

} // namespace talvo
