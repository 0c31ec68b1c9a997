/*
 * Builds the main window's environment over the data module. Most fields are lambdas that read the
 * data module when called, so each session, job run or lookup sees the settings as they are at
 * that moment; the rest are pointers and file names taken once. `datas` is captured by reference
 * in every lambda, so the data module must outlive the environment and all its copies. Each server
 * lookup is made afresh from the per-user store and the two documents, and its starter keeps it
 * alive until the next start replaces it. Real jobs join only in builds with TALVO_HAVE_REAL_JOBS.
 */
#include "shell/datas_services.h"

#include "datamodule/datas.h"
#include "lookup/server_lookup.h"
#include "registry/registry_store.h"
#include "worker/job_places.h"
#ifdef TALVO_HAVE_REAL_JOBS
#include "worker/real_jobs.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QSslCertificate>

#include <memory>

namespace talvo {

namespace {

std::unique_ptr<ServerLookup> NewLookup(TDatas &datas)
{
    // The store is read again for each lookup, so a changed endpoint or authorities file takes
    // effect at the next start.
    const RegistryStore store(RegistryStore::DefaultPath());
    return std::make_unique<ServerLookup>(ServiceEndpoint::Load(store), LookupWebOptions(store), datas.XMLConfig(),
                                          datas.XMLConfMult());
}

// One lookup at a time for each starter: a new start replaces (and so
// abandons) that starter's previous one.
TLookupStarter LookupOver(TDatas &datas)
{
    // Shared by every copy of the returned starter, so copies share one slot; the lookup outlives
    // the Start call until a later start replaces it or the last copy goes.
    auto running = std::make_shared<std::unique_ptr<ServerLookup>>();
    return [&datas, running](std::function<void(const LookupOutcome &)> done) {
        *running = NewLookup(datas);
        (*running)->Start(std::move(done));
    };
}

// As LookupOver, but the lookup is started for one login; each starter made this way has a slot of
// its own.
TLoginLookupStarter LoginLookupOver(TDatas &datas)
{
    auto running = std::make_shared<std::unique_ptr<ServerLookup>>();
    return [&datas, running](const QString &login, std::function<void(const LookupOutcome &)> done) {
        *running = NewLookup(datas);
        (*running)->StartFor(login, std::move(done));
    };
}

TJobTable ProgramJobs()
{
#ifdef TALVO_HAVE_REAL_JOBS
    return RealJobTable();
#else
    // Without real jobs the table is empty.
    return {};
#endif
}

} // namespace

WebClientOptions LookupWebOptions(const RegistryStore &store)
{
    WebClientOptions options;
    // Without the setting the options keep their defaults; a file that yields no certificate gives
    // an empty list.
    if (const auto authorities = store.ReadSetting(QStringLiteral("Service/WebAuthorities")))
        options.extraAuthorities = QSslCertificate::fromPath(*authorities);
    return options;
}

TShellEnvironment DatasEnvironment(TDatas &datas, const TProgramFolders &folders)
{
    TShellEnvironment environment;
    environment.settings = datas.XMLConfig();
    environment.accounts = datas.XMLConfMult();
    environment.saveAccounts = [&datas] { datas.SaveAccounts(); };
    environment.activateAccount = [&datas] { datas.ActivateAccount(); };
    // Called for each session: the server address is read at that moment, and the known hosts file
    // always sits beside the program.
    environment.sessionContext = [&datas, folders] {
        TSessionContext context;
        context.serverIP = datas.ServerIP();
        context.knownHostsFile = QDir(folders.besideProgram).filePath(QStringLiteral("known_hosts")).toStdString();
        return context;
    };
    environment.jobPlaces = [&datas, folders] {
        // The places are computed at each call; the private temp folder is given with a trailing
        // slash.
        return JobPlacesFrom(*datas.XMLConfig(),
                             TPlaceSources{folders.privateTemp + u'/', datas.ConfigFileName(), folders.userData,
                                           folders.besideProgram});
    };
    environment.lookupServer = LookupOver(datas);
    // Each call makes a new starter, so two login lookups from different starters do not replace
    // each other.
    environment.newLoginLookup = [&datas] { return LoginLookupOver(datas); };
    environment.jobs = ProgramJobs();
    environment.datas = &datas;
    environment.accountsFile = datas.ConfMultFileName();
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.settingsFile = datas.ConfigFileName();
    return environment;
}

} // namespace talvo
