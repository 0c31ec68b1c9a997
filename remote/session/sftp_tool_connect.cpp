// Connect: settings into the client, the first open with its fall-back from the
// resolved address to the host name, further attempts with their waits, and the
// log lines that say why it failed. ReconnectIfLost reopens a lost connection.

#include "session/sftp_tool.h"

#include "session/sftp_result.h"

#include "catalogue/global_messages.h"
#include "datamodule/server_address.h"
#include "sftp/stop_signal.h"

namespace talvo {

namespace {

// Prepares the client from the session settings and the call's arguments, opens it, and turns a
// failed open into log lines. Connect fills in the server, proxy and event settings.
// OpenWithAttempts then runs OpenWithFallBack once and repeats OpenOnce after each
// WaitBeforeAttempt pause, up to the configured count. A first failure on the resolved address
// clears that address and retries on the host name. Authenticated, AuthEventSeen and CurrentDir
// are shared by the event handlers and the open steps. The credentials of the first success go
// into firstConnect_, and ReconnectIfLost reconnects with them when an error text points to a lost
// connection.
bool ContainsAny(const QString &text, std::initializer_list<const char *> parts)
{
    // Matches by substring and is case-sensitive; the first part found ends the search, and an
    // empty list gives false.
    for (const char *part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

// Used only for log lines: the naming rules strip their suffix from the address the client will
// dial, which may be the resolved one.
QString ShortAddress(const std::string &address, const ServerNaming &naming)
{
    return naming.WithoutSuffix(QString::fromStdString(address));
}

} // namespace

// Waits up to one second and ends early when the stop is requested; the answer of
// StopRequestedWithin is dropped.
void WaitOneSecond(const TStopSignal *stop)
{
    StopRequestedWithin(std::chrono::seconds(1), stop);
}

int TSFTPTool::Connect(const QString &Host, const QString &User, const QString &Password, int Port)
{
    // Cleared first, so a failed or stopped call never leaves an earlier session's authentication
    // in place.
    Authenticated = false;
    // Without settings nothing can be filled in, so the call ends before the client is touched.
    if (!context_.settings)
        return srNotReady;
    if (Stopping())
        return Stopped();
    const TSessionSettings &settings = *context_.settings;
    // The last session's folder is kept and CurrentDir is set to "." so that a failed open leaves
    // a relative folder; OpenOnce puts the kept folder back on success.
    const QString rememberedDir = CurrentDir;
    CurrentDir = QStringLiteral(".");

    // Each empty argument, or a zero port, falls back to the settings, so ReconnectIfLost's call
    // with no arguments takes every value from them.
    const TCredentials used{Host.isEmpty() ? settings.server : Host, User.isEmpty() ? settings.login : User,
                            Password.isEmpty() ? settings.password : Password,
                            Port == 0 ? settings.port : Port};
    // When there is a resolved address it is dialled instead of the host name; the host name stays
    // in used.host for the fall-back.
    const QString resolved = context_.serverIP ? context_.serverIP->Get() : QString();
    // Closed before the fields change, so the next open starts from a closed client.
    Client.Close();
    ApplyServer(used, resolved.isEmpty() ? used.host : resolved);
    ApplyProxy(settings);
    ApplyEvents();

    const QString shortAddress = ShortAddress(Client.Address, settings.serverNaming);
    log_.Log(Messages()->strsLogConnecting + shortAddress);
    // The flag tells the fall-back whether there is a resolved address to give up on.
    const TOpenAttempt attempt = OpenWithAttempts(used.host, !resolved.isEmpty(), rememberedDir);
    if (attempt.end == TOpenEnd::Stopped)
        return Stopped();
    if (attempt.end == TOpenEnd::Failed) {
        // The failure text is lowered so that the lower-case patterns in LogCannotConnect can
        // match it.
        LogCannotConnect(attempt.failure.toLower(), shortAddress, settings.port);
        return srCannotConnect;
    }
    const int result = Connected();
    // Only the first success is remembered, so later reconnects keep its host, user and port even
    // after a call with other values.
    if (result == srOk && !firstConnect_)
        firstConnect_ = used;
    return result;
}

void TSFTPTool::ApplyServer(const TCredentials &credentials, const QString &address)
{
    Client.Username = credentials.user.toStdString();
    Client.Password = credentials.password.toStdString();
    Client.Address = address.toStdString();
    Client.Port = std::uint16_t(credentials.port);
    Client.SocketTimeout = 60000;
    Client.UploadBlockSize = 0;
    Client.DownloadBlockSize = 0;
    Client.OfferZlibCompression = true;
    // Only a nonzero limit is written, and the same value caps both directions.
    const int limit = context_.settings->maxUpload;
    if (limit != 0) {
        Client.IncomingSpeedLimit = std::uint64_t(limit);
        Client.OutgoingSpeedLimit = std::uint64_t(limit);
    }
    Client.KnownHostsFile = context_.knownHostsFile;
    Client.StopSignal = thread_;
}

void TSFTPTool::ApplyProxy(const TSessionSettings &settings)
{
    // Set before the switch, so every kind, None included, leaves this flag matching the settings.
    Client.UseWebTunneling = settings.socksType == TProxyKind::HttpTunnel;
    switch (settings.socksType) {
    case TProxyKind::None:
        // No proxy: the SOCKS fields are left as they are.
        return;
    case TProxyKind::HttpTunnel:
        Client.WebTunnelAddress = settings.socksServer.toStdString();
        Client.WebTunnelPort = std::uint16_t(settings.socksPort);
        Client.WebTunnelAuthentication = settings.socksAuth ? wtaRequiresAuthentication : wtaNoAuthentication;
        Client.WebTunnelUserId = settings.socksUserName.toStdString();
        Client.WebTunnelPassword = settings.socksPassword.toStdString();
        // The tunnel returns before the SOCKS fields are written.
        return;
    case TProxyKind::Socks4:
        Client.SocksVersion = elSocks4;
        break;
    case TProxyKind::Socks5:
        Client.SocksVersion = elSocks5;
        break;
    default:
        break; // a number the settings do not name: SOCKS, of the version the client has
    }
    // Reached by both SOCKS versions and by any kind the settings do not name.
    Client.UseSocks = true;
    Client.SocksAuthentication = settings.socksAuth ? saUsercode : saNoAuthentication;
    Client.SocksServer = settings.socksServer.toStdString();
    Client.SocksPort = std::uint16_t(settings.socksPort);
    Client.SocksUserCode = settings.socksUserName.toStdString();
    Client.SocksPassword = settings.socksPassword.toStdString();
}

void TSFTPTool::ApplyEvents()
{
    // Both authentication handlers set AuthEventSeen, which LogCannotConnect reads to tell an
    // authentication-stage failure from a network one.
    Client.OnAuthenticationFailed = [this] {
        AuthEventSeen = true;
        Authenticated = false;
        log_.Log(Messages()->strsLogErreurAuthentification);
    };
    Client.OnAuthenticationSuccess = [this] {
        AuthEventSeen = true;
        Authenticated = true;
    };
    // The handler of the moment: a session may be given another one for each transfer.
    Client.OnProgress = [this](std::uint64_t total, std::uint64_t current, bool &cancel) {
        // Progress is noted even when no outside handler is set.
        NoteProgress(current);
        if (OnProgress)
            OnProgress(total, current, cancel);
    };
    AuthEventSeen = false;
}

TSFTPTool::TOpenAttempt TSFTPTool::OpenOnce(const QString &rememberedDir)
{
    // Reset for each open, so only this attempt's authentication events count when its failure is
    // logged.
    AuthEventSeen = false;
    try {
        Client.Open();
    } catch (const std::exception &error) {
        return {TOpenEnd::Failed, QString::fromUtf8(error.what())};
    }
    // An empty remembered folder leaves CurrentDir at ".".
    if (!rememberedDir.isEmpty())
        CurrentDir = rememberedDir;
    return {TOpenEnd::Opened, {}};
}

// The first failed open on the resolved address clears it for the whole process
// and tries the host name at once; a session that attempts once leaves both to
// the worker's.
TSFTPTool::TOpenAttempt TSFTPTool::OpenWithFallBack(const QString &host, bool onResolvedAddress,
                                                    const QString &rememberedDir)
{
    const TOpenAttempt first = OpenOnce(rememberedDir);
    if (first.end == TOpenEnd::Opened)
        return first;
    // A stop during the open takes precedence over its failure.
    if (Stopping())
        return {TOpenEnd::Stopped, {}};
    // When there is nothing to fall back from, or the session attempts once, the first failure
    // stands.
    if (!onResolvedAddress || attemptOnce_)
        return first;
    // Cleared in the shared address object, so later Connect calls dial the host name as well.
    context_.serverIP->Clear();
    Client.Close();
    Client.Address = host.toStdString();
    const TOpenAttempt second = OpenOnce(rememberedDir);
    if (Stopping())
        return {TOpenEnd::Stopped, {}};
    // An empty message from the second open keeps the first open's message, so the log still has a
    // reason.
    return second.failure.isEmpty() ? TOpenAttempt{second.end, first.failure} : second;
}

// The first open, then up to "AttemptsMax" in all, each after its wait. A failure
// with an empty message keeps the one before it.
TSFTPTool::TOpenAttempt TSFTPTool::OpenWithAttempts(const QString &host, bool onResolvedAddress,
                                                    const QString &rememberedDir)
{
    TOpenAttempt attempt = OpenWithFallBack(host, onResolvedAddress, rememberedDir);
    // Example: attemptsMax 3 gives the fall-back step (one or two opens) and then at most two more
    // OpenOnce calls; a value of 1 or less gives no retry.
    const int attemptsMax = attemptOnce_ ? 1 : context_.settings->attemptsMax;
    for (int made = 1; attempt.end == TOpenEnd::Failed && made < attemptsMax; ++made) {
        // A stop during the wait ends the loop as Stopped, not Failed.
        if (!WaitBeforeAttempt(context_.settings->attemptsDelay))
            return {TOpenEnd::Stopped, {}};
        Client.Close();
        // Later attempts dial whatever Client.Address the fall-back left, which is the host name
        // once the resolved address has failed.
        const TOpenAttempt next = OpenOnce(rememberedDir);
        if (Stopping())
            return {TOpenEnd::Stopped, {}};
        attempt = next.failure.isEmpty() ? TOpenAttempt{next.end, attempt.failure} : next;
    }
    return attempt;
}

// Delay + 1 ticks of a second, each after a stop check; false when the stop came.
bool TSFTPTool::WaitBeforeAttempt(int delay)
{
    // Example: delay 3 gives four ticks, and OnRetryWait sees 3, 2, 1 and 0; a negative delay
    // gives no ticks and returns true.
    for (int waited = 0; waited <= delay; ++waited) {
        if (Stopping())
            return false;
        if (OnRetryWait)
            OnRetryWait(delay - waited);
        context_.retryTick(thread_);
    }
    return true;
}

int TSFTPTool::Connected()
{
    // An open that threw nothing can still leave the client inactive; that case is srError, not
    // srCannotConnect.
    if (Client.Active()) {
        log_.Log(Messages()->strsLogConnected);
        return srOk;
    }
    log_.LogKey("strsSFTP_Pasderreur");
    return srError;
}

void TSFTPTool::LogCannotConnect(const QString &text, const QString &shortAddress, int port)
{
    const QString portText = QString::number(port);
    // The order counts: any authentication event, failed or successful, selects this branch before
    // the text is examined. The leading spaces keep each code from matching inside a longer
    // number.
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
        // Text that matches no pattern is passed on in full as the third argument.
        log_.LogKey("strsSFTP_ImpossibleConnecter2", {shortAddress, portText, text});
    }
}

int TSFTPTool::ReconnectIfLost(const QString &ErrorText)
{
    // A stop is not reported as a lost connection, so the caller does not reconnect.
    if (Stopping())
        return srNotConnectionError;
    // This text means the client was already closed, so it is not logged as a problem; the other
    // patterns are matched on the unlowered text.
    const bool closed = ErrorText.contains(QLatin1String("component not connected"));
    if (!closed) {
        if (!ContainsAny(ErrorText,
                         {" 10054", "connection lost", " 10058", " 10060", " 96260", "end of file"}))
            return srNotConnectionError;
        log_.LogKey("strsSFTP_PbConnexion", {ErrorText});
    }
    // Called before the reconnect starts.
    if (OnConnectionLost)
        OnConnectionLost();
    // A session that attempts once reports the loss instead of reconnecting.
    if (attemptOnce_)
        return srCannotConnect;
    // With no success yet, every value comes from the settings.
    if (!firstConnect_)
        return Connect();
    const TCredentials first = *firstConnect_;
    return Connect(first.host, first.user, first.password, first.port);
}

} // namespace talvo
