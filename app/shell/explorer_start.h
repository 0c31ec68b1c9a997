#pragma once
// The program's start, as main runs it: the data module first, then the
// main window, shown. Whatever the documents and the per-user store hold,
// nothing of it raises: each falls back to its built-in values.

#include "shell/form_sftp.h"

#include "datamodule/datas.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace talvo {

struct TExplorerStart {
    QString programFolder;
    QString privateTemp; // this process's own temp folder
    QStringList arguments;
    ImportQuestion askImport;
};

struct TExplorerProgram {
    std::unique_ptr<TDatas> datas;
    // Uses the data module: declared after it, so destroyed before it.
    std::unique_ptr<TFormSFTP> window;
};

// None when the program ends before its window shows: a wrong protection
// password where there is no notification area to hide the window in.
std::optional<TExplorerProgram> StartExplorer(const TExplorerStart &start);

} // namespace talvo
