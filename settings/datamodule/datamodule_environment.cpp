/*
 * Fills a DataModuleEnvironment from the real platform: XDG folders with their home defaults, the
 * per-user store, the system clock and locale, and a blocking IPv4 resolver.
 */
#include "datamodule/datamodule_environment.h"

#include "config/config_helpers.h"
#include "edition/edition_names.h"
#include "files/file_layer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>

namespace talvo {
namespace {

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString XdgFolder(const char *variable, const QString &defaultBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset or empty variable falls back below the home folder; for example, an unset
    // XDG_DATA_HOME gives home + "/.local/share". No trailing "/" is added.
    return value.isEmpty() ? QDir::homePath() + u'/' + defaultBelowHome : value;
}

QStringList ResolveIpv4(const QString &hostName)
{
    QStringList addresses;
    for (const QHostAddress &address : QHostInfo::fromName(hostName).addresses()) {
        // IPv6 addresses are dropped, and a name that does not resolve yields an empty list.
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            addresses += address.toString();
        }
    }
    return addresses;
}

} // namespace

QString BesideProgramFolder(const QString &programFolder, const QString &configHome)
{
    const QString programCopy = WithTrailingSlash(programFolder) + QStringLiteral("explorer.cfg");
    // Only a writable "explorer.cfg" keeps the files in the program folder; otherwise they go to
    // the folder in the configuration home.
    if (IsWritable(QFile::encodeName(programCopy).toStdString())) {
        return WithTrailingSlash(programFolder);
    }
    return WithTrailingSlash(configHome) + QString::fromLatin1(ExplorerName) + u'/';
}

DataModuleEnvironment SystemDataModuleEnvironment(const QString &programFolder, ImportQuestion askImport)
{
    DataModuleEnvironment environment;
    environment.besideProgramFolder =
        BesideProgramFolder(programFolder, XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")));
    environment.userDataFolder = XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    environment.context = SettingsContext::FromStore(RegistryStore(RegistryStore::DefaultPath()));
    // Reads the clock on every call, so a long session sees the date change.
    environment.today = [] { return QDate::currentDate(); };
    environment.systemLanguageId = WindowsLanguageId(QLocale::system());
    environment.resolveHost = ResolveIpv4;
    // resolveTimeout keeps its 5000 ms default here.
    environment.askImport = std::move(askImport);
    return environment;
}

} // namespace talvo
