#pragma once
// The main window's environment over the program's data module.

#include "environment/shell_environment.h"

#include <QString>

namespace talvo {

class TDatas;

struct TProgramFolders {
    QString besideProgram; // explorer.cfg and the known hosts live here
    QString userData;
    QString privateTemp;   // this process's own temp folder
};

TShellEnvironment DatasEnvironment(TDatas &datas, const TProgramFolders &folders);

} // namespace talvo
