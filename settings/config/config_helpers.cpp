/*
 * Maps the system locale to a three-letter interface language code and picks the working temporary
 * folder and the reference-copy folder. A locale goes through kLocaleIds to a Windows language
 * identifier, then through kLanguages to a code. A language therefore gives a code other than
 * "FRA" only when both tables hold it. GetTempFolder may write back into the settings document
 * when the configured folder is unusable. GetReferentsFolder tries to create its first choice
 * before falling back.
 */
#include "config/config_helpers.h"

#include "edition/edition_names.h"
#include "files/file_layer.h"

#include <QFile>

#include <array>

namespace talvo {
namespace {

struct LanguageIds {
    const char *code;
    std::array<std::uint16_t, 5> ids;
};

// Zero ends a shorter list.
constexpr std::array<LanguageIds, 5> kLanguages = {{
    {"DEU", {0x0407, 0x0807, 0x0C07, 0, 0}},
    {"ENG", {0x0409, 0x0809, 0x0C09, 0x1009, 0x1809}},
    {"ESP", {0x040A, 0x080A, 0x0C0A, 0, 0}},
    {"ITA", {0x0410, 0x0810, 0, 0, 0}},
    {"NLD", {0x0413, 0x0813, 0, 0, 0}},
}};

struct LocaleId {
    QLocale::Language language;
    QLocale::Territory territory;
    std::uint16_t id;
};

// The identifiers that give a language code other than "FRA".
constexpr std::array<LocaleId, 14> kLocaleIds = {{
    {QLocale::German, QLocale::Germany, 0x0407},
    {QLocale::German, QLocale::Switzerland, 0x0807},
    {QLocale::German, QLocale::Austria, 0x0C07},
    {QLocale::English, QLocale::UnitedStates, 0x0409},
    {QLocale::English, QLocale::UnitedKingdom, 0x0809},
    {QLocale::English, QLocale::Australia, 0x0C09},
    {QLocale::English, QLocale::Canada, 0x1009},
    {QLocale::English, QLocale::Ireland, 0x1809},
    {QLocale::Spanish, QLocale::Spain, 0x0C0A},
    {QLocale::Spanish, QLocale::Mexico, 0x080A},
    {QLocale::Italian, QLocale::Italy, 0x0410},
    {QLocale::Italian, QLocale::Switzerland, 0x0810},
    {QLocale::Dutch, QLocale::Netherlands, 0x0413},
    {QLocale::Dutch, QLocale::Belgium, 0x0813},
}};

// Adds "/" only to a non-empty name, so an empty folder stays empty instead of becoming the root
// "/".
QString WithTrailingSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

// Converts through QFile::encodeName, the local file-name encoding, to the std::string paths the
// file layer takes.
std::string Native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString SystemLanguageCode(std::uint16_t languageId)
{
    for (const LanguageIds &language : kLanguages) {
        for (const std::uint16_t id : language.ids) {
            // The id != 0 test matters for identifier 0, which WindowsLanguageId returns for an
            // unknown locale. Without it, 0 would match the zero padding of the "DEU" entry and
            // return "DEU".
            if (id != 0 && id == languageId) {
                return QString::fromLatin1(language.code);
            }
        }
    }
    // Example: a French locale has no entry in kLocaleIds, so it gives 0, matches nothing here and
    // reads as "FRA".
    return QStringLiteral("FRA");
}

std::uint16_t WindowsLanguageId(const QLocale &locale)
{
    for (const LocaleId &entry : kLocaleIds) {
        // Language and territory must both match: German in Germany gives 0x0407, while German in
        // a territory absent from the table gives 0.
        if (entry.language == locale.language() && entry.territory == locale.territory()) {
            return entry.id;
        }
    }
    return 0;
}

QString SystemLanguageCode()
{
    return SystemLanguageCode(WindowsLanguageId(QLocale::system()));
}

QString GetTempFolder(TXMLConfigType &config, const QString &systemTempFolder)
{
    // Resets the settings to the system folder and returns it; if a setter throws, the settings
    // are left as they were, but the system folder is still returned.
    const auto useSystemFolder = [&] {
        try {
            config.Set_IfTempDirDefaut(true);
            config.Set_TempDir(systemTempFolder);
        } catch (const std::exception &) {
            // The system folder serves this call even when the settings keep the old name.
        }
        return systemTempFolder;
    };
    QString folder = systemTempFolder;
    if (!config.Get_IfTempDirDefaut()) {
        // A stored name under 2 characters, such as "" or "x", counts as unset and resets the
        // settings to the system folder.
        folder = config.Get_TempDir().size() < 2 ? useSystemFolder() : config.Get_TempDir();
        // Also runs when the previous line already chose the system folder. If even that folder
        // can neither be found nor created, the settings are reset again and the system folder is
        // still returned.
        if (!LongDirectoryExists(Native(folder)) && !LongForceDirectories(Native(folder))) {
            folder = useSystemFolder();
        }
    }
    return WithTrailingSeparator(folder);
}

QString GetReferentsFolder(const QString &configFileName, const QString &userDataFolder)
{
    const QString folder =
        QFile::decodeName(QByteArray::fromStdString(ExtractPathPart(Native(configFileName)))) +
        QStringLiteral("referents");
    // Returned without a trailing "/"; the two fallbacks below are not created here.
    if (LongDirectoryExists(Native(folder)) || LongForceDirectories(Native(folder))) {
        return folder;
    }
    if (userDataFolder.isEmpty()) {
        return QStringLiteral("./referents");
    }
    return WithTrailingSeparator(userDataFolder) + QString::fromLatin1(BackupName) +
           QStringLiteral("/referents");
}

} // namespace talvo
