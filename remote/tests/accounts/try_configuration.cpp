#include "try_configuration.h"

#include "accounts/accounts_document.h"
#include "bindings/settings_context.h"
#include "config/config_document.h"
#include "edition/edition_names.h"
#include "registry/registry_store.h"

#include <QDir>

#include <stdexcept>

namespace talvo::testing_support {

namespace {

QString MadeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot make " + path.toStdString());
    return path;
}

void WriteStore(const RegistryStore &store, const QString &name, const QString &value)
{
    if (!store.Write(name, value))
        throw std::runtime_error("cannot write the per-user value " + name.toStdString());
}

// The empty service domain names the server whole; the fake web interface,
// when there is one, answers the lookups with its own authority trusted.
RegistryStore WriteRegistry(const TTestServers &servers, const QString &folder, const QString &base)
{
    const QString storeFolder = MadeFolder(folder + QStringLiteral("/config/") + QLatin1String(BackupName));
    RegistryStore store(storeFolder + QStringLiteral("/registry.ini"));
    WriteStore(store, QStringLiteral("pathconf"), base);
    WriteStore(store, QStringLiteral("Service/Domain"), QString());
    if (!servers.webRoot.empty()) {
        WriteStore(store, QStringLiteral("Service/WebRoot"), QString::fromStdString(servers.webRoot));
        WriteStore(store, QStringLiteral("Service/WebAuthorities"),
                   QString::fromStdString(servers.webAuthority.string()));
    }
    return store;
}

} // namespace

void WriteTryConfiguration(const TTestServers &servers, const TTryConfiguration &configuration)
{
    const QString base = MadeFolder(configuration.folder + QStringLiteral("/base"));
    const QString program = MadeFolder(configuration.folder + QStringLiteral("/program"));
    const auto context = SettingsContext::FromStore(WriteRegistry(servers, configuration.folder, base));
    // Named by its login, as every account the program adds: the settings
    // dialog's connection test logs in with the name.
    if (servers.serviceLogins.empty())
        throw std::runtime_error("the test server names no login of the service's form");
    const QString login = QString::fromStdString(servers.serviceLogins.front());

    // The working settings keep their own port: the account does not carry it.
    IXMLConfigType settings = NewConfig(context);
    settings->Set_langue(configuration.languageCode);
    settings->Set_Port(servers.sftpPort);
    settings->Set_login(login);
    settings->Set_server(QStringLiteral("127.0.0.1"));
    settings->SaveTo(base + QStringLiteral("/config.cfg"));

    IXMLConfMultType accounts = NewConfMult(context);
    TXMLUserType account = accounts->Get_Users().Add();
    account.Set_nom(login);
    account.Set_login(login);
    account.Set_server(QStringLiteral("127.0.0.1"));
    account.Set_motdepasseserveur(QString::fromStdString(servers.password));
    account.Set_PWDSaved(true);
    account.Set_motdepassecryptage(configuration.pin);
    account.Set_langue(configuration.languageCode); // the account's language is the program's
    accounts->Set_Active(0);
    // Not the backup program's account: nothing to import at start.
    accounts->Set_ImportConfig(false);
    accounts->Set_Port(servers.sftpPort);
    accounts->SaveTo(program + QStringLiteral("/explorer.cfg"));
}

} // namespace talvo::testing_support
