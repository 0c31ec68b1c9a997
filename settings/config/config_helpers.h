#pragma once
// Helpers of the settings unit: the interface language of a first start, the
// working temporary folder and the folder of the reference copies.

#include "config/config_document.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace talvo {

// "DEU", "ENG", "ESP", "ITA", "NLD" for the language identifiers of those
// languages the backup program knows; "FRA" for every other identifier.
QString SystemLanguageCode(std::uint16_t languageId);
// The Windows language identifier of a locale (language and country), 0 for
// a locale without one here.
std::uint16_t WindowsLanguageId(const QLocale &locale);
QString SystemLanguageCode();

// The working temporary folder, ending in "/": the system one unless the
// settings name a folder of their own ("IfTempDirDefaut" false). A name
// shorter than 2 characters, or a folder that cannot be created, switches the
// settings back to the system folder.
QString GetTempFolder(TXMLConfigType &config, const QString &systemTempFolder);

// "referents" beside "config.cfg", created when missing; when it cannot be
// created, "referents" in the user's data folder for the backup program.
QString GetReferentsFolder(const QString &configFileName, const QString &userDataFolder);

} // namespace talvo
