#pragma once
// The working places and values a worker's jobs use, read once from the
// working settings when the connect command creates the worker.

#include "jobs/job_context.h"

#include "config/config_document.h"

namespace talvo {

struct TPlaceSources {
    QString SystemTempFolder;    // this process's private temp folder
    QString ConfigFileName;      // "config.cfg": the referents folder lies beside it
    QString UserDataFolder;      // the referents folder's fall-back
    QString BesideProgramFolder; // see BesideProgramFolder()
};

// May switch the settings back to the system temp folder (GetTempFolder).
TJobPlaces JobPlacesFrom(TXMLConfigType &config, const TPlaceSources &sources);

} // namespace talvo
