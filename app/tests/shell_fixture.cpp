/*
 * Builds the in-memory settings and account documents a main window under test reads, and hands
 * the window a TShellEnvironment whose callbacks count each request in the fixture's public
 * counters. The constructor fills the working settings and two accounts. Environment captures the
 * fixture by pointer, so the fixture must outlive every window made from it. Both lookups answer
 * later on the event loop through LookupAnswer, which reads lookupFinds only when the answer is
 * sent. UseServer points the settings at a started test peer, and StartServers prepares that
 * peer's shared folder.
 */
#include "shell_fixture.h"

#include "registry/secret_settings.h"

#include <QMessageBox>
#include <QTimer>
#include <unistd.h>

#include <filesystem>

namespace talvo::testing_support {

namespace {

// Each call makes a new context, so the settings and the accounts each get one of their own; the
// key and the SOCKS password come from the built-in secret settings.
std::shared_ptr<const SettingsContext> Context()
{
    const SecretSettings secrets = SecretSettings::BuiltIn();
    // The empty service domain: the server's name is used whole.
    return std::make_shared<const SettingsContext>(SettingsContext{
        secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr, ServerNaming(QString())});
}

} // namespace

TShellFixture::TShellFixture() : settings(NewConfig(Context())), accounts(NewConfMult(Context()))
{
    settings->Set_server(QStringLiteral("127.0.0.1"));
    settings->Set_login(QStringLiteral("someone@talvo.example"));
    settings->Set_AttemptsMax(3);
    settings->Set_AttemptsDeleay(0);
    settings->Set_TempDir(folder.path());
    settings->Set_motdepassecryptage(QStringLiteral("1234"));
    TXMLUserType account = accounts->Get_Users().Add();
    account.Set_nom(QStringLiteral("Compte de test"));
    account.Set_login(settings->Get_login());
    TXMLUserType second = accounts->Get_Users().Add();
    second.Set_nom(QStringLiteral("Second compte"));
    second.Set_login(QStringLiteral("second@talvo.example"));
    // The first account shares the working login and is made active; a test that wants no account
    // sets -1 afterwards.
    accounts->Set_Active(0);
}

TShellEnvironment TShellFixture::Environment()
{
    // Every lambda below captures this, so a window must not call them once the fixture is gone.
    TShellEnvironment environment;
    environment.settings = settings;
    environment.accounts = accounts;
    environment.saveAccounts = [this] { ++saves; };
    environment.activateAccount = [this] { ++activations; };
    environment.sessionContext = [this] {
        ++sessions;
        TSessionContext context;
        context.knownHostsFile = (folder.path() + QStringLiteral("/known_hosts")).toStdString();
        // The retry tick ignores its stop signal and returns at once.
        context.retryTick = [](const TStopSignal *) {};
        return context;
    };
    environment.jobPlaces = [this] {
        TJobPlaces places;
        places.TempFolder = folder.path() + u'/';
        places.BesideProgramFolder = folder.path() + u'/'; // the account panel's cache
        return places;
    };
    // Like the real lookups, the answer comes later on this thread.
    environment.lookupServer = [this](std::function<void(const LookupOutcome &)> done) {
        ++lookups;
        // The zero-delay single shot makes the answer arrive on a later pass of the event loop,
        // after lookupServer has returned. Only this lookup writes the found server into the
        // working settings, and it does so before answering; the login lookup stores nothing.
        QTimer::singleShot(0, [this, done] {
            if (!lookupFinds.isEmpty())
                settings->Set_server(lookupFinds);
            done(LookupAnswer());
        });
    };
    environment.newLoginLookup = [this] {
        return [this](const QString &login, std::function<void(const LookupOutcome &)> done) {
            loginLookups << login;
            QTimer::singleShot(0, [this, done] { done(LookupAnswer()); });
        };
    };
    return environment;
}

LookupOutcome TShellFixture::LookupAnswer() const
{
    // An empty lookupFinds gives a default-constructed outcome, which stands for nothing found.
    if (lookupFinds.isEmpty())
        return {};
    return {LookupResult::Answered, {}, lookupFinds, QStringLiteral("AC")};
}

void TShellFixture::UseServer(const TTestServers &servers)
{
    const QString user = QString::fromStdString(servers.user);
    settings->Set_login(user);
    accounts->Get_Users().Get_User(0).Set_login(user);
    settings->Set_Port(servers.sftpPort);
    settings->Set_PWDSaved(true);
    settings->Set_motdepasseserveur(QString::fromStdString(servers.password));
}

std::unique_ptr<TTestPeers> TShellFixture::StartServers()
{
    // With an effective uid other than 0 the caller gets null; the window tests turn that into a
    // skip.
    if (geteuid() != 0)
        return nullptr;
    auto peers = std::make_unique<TTestPeers>();
    // "_share" sits under the account's root "votrecompte" in the chroot and is handed to the
    // account so the peer's user owns it.
    const std::filesystem::path share = peers->Servers().chroot / "votrecompte" / "_share";
    std::filesystem::create_directories(share);
    GiveToAccount(peers->Servers(), share);
    return peers;
}

// Only visible boxes count, in findChildren order; hidden or closed ones are left out.
QStringList OpenBoxes(const QWidget &window)
{
    QStringList texts;
    for (const QMessageBox *box : window.findChildren<QMessageBox *>())
        if (box->isVisible())
            texts << box->text();
    return texts;
}

} // namespace talvo::testing_support
