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

#include <memory>

namespace talvo {

namespace {

TLookupStarter LookupOver(TDatas &datas)
{
    // One lookup at a time: a new start replaces (and so abandons) the previous one.
    auto running = std::make_shared<std::unique_ptr<ServerLookup>>();
    return [&datas, running](std::function<void(const LookupOutcome &)> done) {
        *running = std::make_unique<ServerLookup>(ServiceEndpoint::Load(RegistryStore(RegistryStore::DefaultPath())),
                                                  WebClientOptions{}, datas.XMLConfig(), datas.XMLConfMult());
        (*running)->Start(std::move(done));
    };
}

TJobTable ProgramJobs()
{
#ifdef TALVO_HAVE_REAL_JOBS
    return RealJobTable();
#else
    return {};
#endif
}

} // namespace

TShellEnvironment DatasEnvironment(TDatas &datas, const TProgramFolders &folders)
{
    TShellEnvironment environment;
    environment.settings = datas.XMLConfig();
    environment.accounts = datas.XMLConfMult();
    environment.saveAccounts = [&datas] { datas.SaveAccounts(); };
    environment.activateAccount = [&datas] { datas.ActivateAccount(); };
    environment.sessionContext = [&datas, folders] {
        TSessionContext context;
        context.serverIP = &datas.ServerIP();
        context.knownHostsFile = QDir(folders.besideProgram).filePath(QStringLiteral("known_hosts")).toStdString();
        return context;
    };
    environment.jobPlaces = [&datas, folders] {
        return JobPlacesFrom(*datas.XMLConfig(),
                             TPlaceSources{folders.privateTemp + u'/', datas.ConfigFileName(), folders.userData,
                                           folders.besideProgram});
    };
    environment.lookupServer = LookupOver(datas);
    environment.jobs = ProgramJobs();
    environment.datas = &datas;
    environment.accountsFile = datas.ConfMultFileName();
    environment.programFile = QCoreApplication::applicationFilePath();
    return environment;
}

} // namespace talvo
