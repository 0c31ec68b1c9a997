#pragma once
// The main window's environment over the program's data module.

#include "environment/shell_environment.h"

#include "lookup/web_client.h"

#include <QString>

namespace talvo {

class RegistryStore;
class TDatas;

struct TProgramFolders {
    QString besideProgram; // explorer.cfg and the known hosts live here
    QString userData;
    QString privateTemp;   // this process's own temp folder
};

// The authorities trusted for the service's web interface beside the
// system's: the per-user value "Service/WebAuthorities" names a file of PEM
// certificates (a throwaway configuration names the test service's CA).
// None without the value.
WebClientOptions LookupWebOptions(const RegistryStore &store);

TShellEnvironment DatasEnvironment(TDatas &datas, const TProgramFolders &folders);

} // namespace talvo
