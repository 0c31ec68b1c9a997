#pragma once
// Everything the data module reads from the platform, in one place, so that
// the whole start-up runs headless in tests: the folders, the per-user store
// (inside the settings context), the clock, the system language, the host
// name resolver and the user's answer to the import question.

#include "bindings/settings_context.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace talvo {

// The IPv4 addresses of a host in dotted form, in the resolver's order;
// empty when the name does not resolve. May block: it runs off the
// user-interface thread.
using HostResolver = std::function<QStringList(const QString &hostName)>;

// Shown with Yes and No; true for Yes.
using ImportQuestion = std::function<bool(const QString &question)>;

struct DataModuleEnvironment {
    // Where "explorer.cfg", "data.tvd" and "LastRestore.log" live (see BesideProgramFolder).
    QString besideProgramFolder;
    // The user's data folder; the backup program's settings folder lies below it.
    QString userDataFolder;
    // Secrets, text conventions and the per-user store.
    std::shared_ptr<const SettingsContext> context;
    std::function<QDate()> today;
    // The Windows language identifier of the system's language (0 when it has none).
    std::uint16_t systemLanguageId = 0;
    HostResolver resolveHost;
    // How long a resolution may take before its answer is ignored.
    std::chrono::milliseconds resolveTimeout{5000};
    ImportQuestion askImport;
};

// The folder of the files kept "beside the program": the program's own
// folder when it holds a writable "explorer.cfg" (a copy on a removable
// drive), otherwise "talvo Explorer" in the user's configuration folder.
// With a trailing "/".
QString BesideProgramFolder(const QString &programFolder, const QString &configHome);

// The real platform: $XDG_DATA_HOME and $XDG_CONFIG_HOME (or their
// defaults), the per-user store, the system clock, locale and resolver.
// The import question is the caller's: the window asks it.
DataModuleEnvironment SystemDataModuleEnvironment(const QString &programFolder, ImportQuestion askImport);

} // namespace talvo
