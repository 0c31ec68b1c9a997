// Connect: settings into the client, the first open with its fall-back from the
// resolved address to the host name, further attempts with their waits, and the
// log lines that say why it failed. ReconnectIfLost reopens a lost connection.

#include "session/sftp_tool.h"

#include "session/sftp_result.h"

#include "catalogue/global_messages.h"
#include "datamodule/server_address.h"
#include "stop_signal.h"

#include <poll.h>
#include <thread>

namespace talvo {

namespace {

const QString kOk = QStringLiteral("OK");

bool ContainsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

QString ShortAddress(const std::string &address, const ServerNaming &naming)
{
    return naming.WithoutSuffix(QString::fromStdString(address));
}

} // namespace

void WaitOneSecond(const TStopSignal *stop)
{
    if (!stop) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return;
    }
    pollfd wake{stop->Descriptor(), POLLIN, 0};
    ::poll(&wake, 1, 1000);
}

int TSFTPTool::Connect(const QString &Host, const QString &User, const QString &Password, int Port)
{
    Authenticated = false;
    if (!context_.settings)
        return srNotReady;
    if (Stopping())
        return Stopped();
    const TSessionSettings &settings = *context_.settings;
    const QString rememberedDir = CurrentDir;
    CurrentDir = QStringLiteral(".");

    const QString host = Host.isEmpty() ? settings.server : Host;
    const QString user = User.isEmpty() ? settings.login : User;
    const QString password = Password.isEmpty() ? settings.password : Password;
    const int port = Port == 0 ? settings.port : Port;
    const QString resolved = context_.serverIP ? context_.serverIP->Get() : QString();
    ApplySettings(settings, user, password, resolved.isEmpty() ? host : resolved, port);

    const QString shortAddress = ShortAddress(Client.Address, settings.serverNaming);
    log_.Log(Messages()->strsLogConnecting + shortAddress);

    const TCredentials used{host, user, password, port};
    const auto remember = [&](int result) {
        if (result == srOk && !firstConnect_)
            firstConnect_ = used;
        return result;
    };
    bool stopped = false;
    QString text = OpenWithFallBack(host, !resolved.isEmpty(), rememberedDir, stopped);
    if (stopped)
        return Stopped();
    if (text == kOk)
        return remember(Connected(nullptr));

    for (int attempt = 1; attempt < settings.attemptsMax; ++attempt) {
        if (const int waited = WaitBeforeAttempt(settings.attemptsDelay); waited != srOk)
            return waited;
        Client.Close();
        const QString failure = OpenOnce(rememberedDir);
        if (Stopping())
            return Stopped();
        if (!failure.isEmpty())
            text = failure;
        if (text == kOk)
            break;
    }
    if (text == kOk)
        return remember(Connected("strsSFTP_Pasderreur"));
    LogCannotConnect(text.toLower(), shortAddress, settings.port);
    return srCannotConnect;
}

void TSFTPTool::ApplySettings(const TSessionSettings &settings, const QString &user, const QString &password,
                              const QString &address, int port)
{
    const bool tunnel = settings.socksType == 3;
    Client.Close();
    Client.Username = user.toStdString();
    Client.Password = password.toStdString();
    Client.Address = address.toStdString();
    Client.Port = std::uint16_t(port);
    Client.UseWebTunneling = tunnel;
    Client.SocketTimeout = 60000;
    Client.UploadBlockSize = 0;
    Client.DownloadBlockSize = 0;
    Client.OfferZlibCompression = true;
    if (settings.maxUpload != 0) {
        Client.IncomingSpeedLimit = std::uint64_t(settings.maxUpload);
        Client.OutgoingSpeedLimit = std::uint64_t(settings.maxUpload);
    }
    if (settings.socksType == 1)
        Client.SocksVersion = elSocks4;
    else if (settings.socksType == 2)
        Client.SocksVersion = elSocks5;
    if (tunnel) {
        Client.WebTunnelAddress = settings.socksServer.toStdString();
        Client.WebTunnelPort = std::uint16_t(settings.socksPort);
        Client.WebTunnelAuthentication = settings.socksAuth ? wtaRequiresAuthentication : wtaNoAuthentication;
        Client.WebTunnelUserId = settings.socksUserName.toStdString();
        Client.WebTunnelPassword = settings.socksPassword.toStdString();
    } else if (settings.socksType != 0) {
        Client.UseSocks = true;
        Client.SocksAuthentication = settings.socksAuth ? saUsercode : saNoAuthentication;
        Client.SocksServer = settings.socksServer.toStdString();
        Client.SocksPort = std::uint16_t(settings.socksPort);
        Client.SocksUserCode = settings.socksUserName.toStdString();
        Client.SocksPassword = settings.socksPassword.toStdString();
    }
    Client.KnownHostsFile = context_.knownHostsFile;
    Client.StopSignal = thread_;
    Client.OnAuthenticationFailed = [this] {
        AuthEventSeen = true;
        Authenticated = false;
        log_.Log(Messages()->strsLogErreurAuthentification);
    };
    Client.OnAuthenticationSuccess = [this] {
        AuthEventSeen = true;
        Authenticated = true;
    };
    Client.OnProgress = [this, progress = OnProgress](std::uint64_t total, std::uint64_t current,
                                                      bool &cancel) {
        NoteProgress(current);
        if (progress)
            progress(total, current, cancel);
    };
    AuthEventSeen = false;
}

// "OK", or the failure's message.
QString TSFTPTool::OpenOnce(const QString &rememberedDir)
{
    AuthEventSeen = false;
    try {
        Client.Open();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    if (!rememberedDir.isEmpty())
        CurrentDir = rememberedDir;
    return kOk;
}

// The first failed open on the resolved address clears it for the whole process
// and tries the host name at once.
QString TSFTPTool::OpenWithFallBack(const QString &host, bool onResolvedAddress, const QString &rememberedDir,
                                    bool &stopped)
{
    QString text = OpenOnce(rememberedDir);
    if (text == kOk || (stopped = Stopping()) || !onResolvedAddress)
        return text;
    context_.serverIP->Clear();
    Client.Close();
    Client.Address = host.toStdString();
    const QString second = OpenOnce(rememberedDir);
    stopped = Stopping();
    return second.isEmpty() ? text : second;
}

// Delay + 1 ticks of a second, each after a stop check.
int TSFTPTool::WaitBeforeAttempt(int delay)
{
    for (int waited = 0; waited <= delay; ++waited) {
        if (Stopping())
            return Stopped();
        if (OnRetryWait)
            OnRetryWait(delay - waited);
        context_.retryTick(thread_);
    }
    return srOk;
}

// The first attempt's "connected but not active" has a fixed text; later ones the
// catalogue's.
int TSFTPTool::Connected(const char *notConnectedKey)
{
    if (Client.Active()) {
        log_.Log(Messages()->strsLogConnected);
        return srOk;
    }
    if (notConnectedKey)
        log_.LogKey(notConnectedKey);
    else
        log_.Log(QStringLiteral("Pas d'erreur mais pas connecté ??"));
    return srError;
}

void TSFTPTool::LogCannotConnect(const QString &text, const QString &shortAddress, int port)
{
    const QString portText = QString::number(port);
    if (AuthEventSeen || ContainsAny(text, {" 10060", " timed out"})) {
        log_.LogKey("strsSFTP_Impossibleconnecter", {shortAddress, portText});
        log_.LogKey("strsSFTP_Maintenance");
    } else if (ContainsAny(text, {" 10054", "connection lost", " 10058"})) {
        log_.LogKey("strsSFTP_Impossibleconnecter", {shortAddress, portText});
        log_.LogKey("strsSFTP_Firewall", {portText});
    } else if (ContainsAny(text, {" 96260"})) {
        log_.LogKey("strsSFTP_ServerPort", {shortAddress, portText});
        log_.LogKey("strsSFTP_paramcorrect");
    } else {
        log_.LogKey("strsSFTP_ImpossibleConnecter2", {shortAddress, portText, text});
    }
}

int TSFTPTool::ReconnectIfLost(const QString &ErrorText)
{
    if (Stopping())
        return srNotConnectionError;
    const bool closed = ErrorText.contains(QLatin1String("component not connected"));
    if (!closed) {
        if (!ContainsAny(ErrorText,
                         {" 10054", "connection lost", " 10058", " 10060", " 96260", "end of file"}))
            return srNotConnectionError;
        log_.LogKey("strsSFTP_PbConnexion", {ErrorText});
    }
    if (!firstConnect_)
        return Connect();
    const TCredentials first = *firstConnect_;
    return Connect(first.host, first.user, first.password, first.port);
}

} // namespace talvo
