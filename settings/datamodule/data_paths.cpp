/*
 * Derives the settings folder from the per-user store, the user's data folder or the program's
 * folder, in that order. It then builds the "config.cfg" and journal paths below that folder,
 * creating folders along the way.
 */
#include "datamodule/data_paths.h"

#include "edition/edition_names.h"
#include "files/file_layer.h"
#include "journal/journal_name.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <array>

namespace talvo {
namespace {

Q_LOGGING_CATEGORY(lcPaths, "talvo.settings.paths", QtInfoMsg)

void CreateFolder(const QString &folder)
{
    const std::string native = QFile::encodeName(folder).toStdString();
    // Tries a single-level create first and falls back to LongForceDirectories. The result is
    // ignored, so a folder that cannot be made still yields a path.
    if (!LongDirectoryExists(native) && !LongCreateDir(native)) {
        LongForceDirectories(native);
    }
}

QString WithoutTrailingSlash(QString folder)
{
    if (folder.endsWith(u'/')) {
        folder.chop(1);
    }
    return folder;
}

} // namespace

QString SettingsFolder(const SettingsFolders &folders)
{
    QString folder;
    try {
        if (folders.registry) {
            folder = folders.registry->ReadPathConf();
        }
    } catch (const std::exception &error) {
        qCWarning(lcPaths, "%s: the settings are kept beside the program", error.what());
        return WithoutTrailingSlash(folders.besideProgramFolder);
    }
    if (!folder.isEmpty()) {
        // A non-empty stored folder is returned exactly as the store gave it.
        return folder;
    }
    if (folders.userDataFolder.isEmpty()) {
        return WithoutTrailingSlash(folders.besideProgramFolder);
    }
    return WithoutTrailingSlash(folders.userDataFolder) + u'/' + QString::fromLatin1(BackupName);
}

QString SettingsFilePath(const SettingsFolders &folders)
{
    const QString folder = SettingsFolder(folders);
    CreateFolder(folder);
    return folder + QStringLiteral("/config.cfg");
}

QString JournalFilePath(const SettingsFolders &folders, const QDate &today)
{
    const QString folder = SettingsFolder(folders) + QStringLiteral("/journal");
    CreateFolder(folder);
    return folder + u'/' + JournalBaseName(today);
}

QString DefaultLanguageCode(std::uint16_t languageId)
{
    static constexpr std::array<std::uint16_t, 5> kEnglish = {0x0409, 0x0809, 0x0C09, 0x1009, 0x1809};
    // Matches only the five identifiers of the "ENG" entry in kLanguages. 0 and every other
    // identifier, the German ones included, give "FRA".
    const bool english = std::find(kEnglish.begin(), kEnglish.end(), languageId) != kEnglish.end();
    return english ? QStringLiteral("ENG") : QStringLiteral("FRA");
}

} // namespace talvo
