/*
 * Builds the scenario's configuration document, the worker's session and its job places from the
 * served test account and the scenario's folders. The work folder, parent of the referents folder,
 * holds the session's known_hosts file and the job's "config.cfg".
 */
#include "scenario_settings.h"

#include "registry/secret_settings.h"

namespace talvo::testing_support {

namespace {

// Native path text as a QString, used for every folder handed to the configuration and job places.
QString Text(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

} // namespace

IXMLConfigType WorkingSettings(const TTestServers &servers, const QString &pin, const TScenarioPlaces &places)
{
    const SecretSettings secrets = SecretSettings::BuiltIn();
    IXMLConfigType config = NewConfig(std::make_shared<const SettingsContext>(SettingsContext{
        secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr, ServerNaming(QString())}));
    config->Set_server(QStringLiteral("127.0.0.1"));
    config->Set_login(QString::fromStdString(servers.user));
    config->Set_motdepasseserveur(QString::fromStdString(servers.password));
    config->Set_Port(servers.sftpPort);
    config->Set_AttemptsMax(1);
    config->Set_AttemptsDeleay(0);
    config->Set_motdepassecryptage(pin);
    config->Set_TempDir(Text(places.Temp()));
    return config;
}

// The retry tick does nothing, so any retry the session makes never waits on a stop signal.
// known_hosts lies in the work folder, beside the referents folder.
TSessionContext SessionFrom(const TXMLConfigType &config, const TScenarioPlaces &places)
{
    TSessionContext session;
    session.settings = SessionSettingsFrom(config);
    session.knownHostsFile = places.Referents().parent_path() / "known_hosts";
    session.retryTick = [](const TStopSignal *) {};
    return session;
}

// The temp folder is given with a trailing '/', and "config.cfg" and the base folder are both the
// work folder.
TJobPlaces JobPlacesOf(TXMLConfigType &config, const TScenarioPlaces &places)
{
    const auto work = places.Referents().parent_path();
    return JobPlacesFrom(config, TPlaceSources{Text(places.Temp()) + u'/', Text(work / "config.cfg"), Text(work),
                                               Text(places.Program())});
}

} // namespace talvo::testing_support
