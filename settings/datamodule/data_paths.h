#pragma once
// Where the data module finds its documents: the backup program's settings
// folder (the per-user store's "pathconf", else the backup program's folder
// in the user's data folder) with "config.cfg" and the "journal" folder.

#include "registry/registry_values.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace talvo {

struct SettingsFolders {
    // May be null: then the user's data folder decides.
    const TPourBaseDeRegistre *registry = nullptr;
    QString userDataFolder;
    // Used when the store cannot be read, or there is no data folder.
    QString besideProgramFolder;
};

// Without a trailing "/".
QString SettingsFolder(const SettingsFolders &folders);

// Path of "config.cfg"; creates its folder when missing (failures ignored).
QString SettingsFilePath(const SettingsFolders &folders);

// Path of the journal of the date's week, "journal/" + JournalBaseName
// below the settings folder; creates the journal folder (failures ignored).
QString JournalFilePath(const SettingsFolders &folders, const QDate &today);

// "ENG" for the English of the United States, the United Kingdom,
// Australia, Canada and Ireland, "FRA" for every other language identifier.
QString DefaultLanguageCode(std::uint16_t languageId);

} // namespace talvo
