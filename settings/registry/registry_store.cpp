#include "registry/registry_store.h"

#include "edition/edition_names.h"
#include "files/file_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace talvo {

RegistryStore::RegistryStore(QString iniPath) : iniPath_(std::move(iniPath)) {}

QString RegistryStore::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + u'/' + QString::fromLatin1(BackupName) + QStringLiteral("/registry.ini");
}

bool RegistryStore::KeyExists() const
{
    return QFileInfo::exists(iniPath_);
}

bool RegistryStore::Contains(const QString &name) const
{
    return KeyExists() && QSettings(iniPath_, QSettings::IniFormat).contains(name);
}

std::optional<QString> RegistryStore::Read(const QString &name) const
{
    if (!Contains(name)) {
        return std::nullopt;
    }
    const QVariant value = QSettings(iniPath_, QSettings::IniFormat).value(name);
    if (value.typeId() != QMetaType::QString) {
        throw ERegistryValue(QStringLiteral("The value \"%1\" is not a string").arg(name).toStdString());
    }
    return value.toString();
}

bool RegistryStore::Write(const QString &name, const QString &value) const
{
    if (!CreatePrivateFile()) {
        return false;
    }
    QSettings settings(iniPath_, QSettings::IniFormat);
    settings.setValue(name, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// QSettings would create the file with the usual permissions; creating it
// first keeps it private, and rewrites keep the existing file's mode.
bool RegistryStore::CreatePrivateFile() const
{
    const QByteArray folder = QFile::encodeName(QFileInfo(iniPath_).absolutePath());
    if (!QFileInfo(QString::fromLocal8Bit(folder)).isDir()) {
        if (!QDir().mkpath(QFileInfo(iniPath_).absolutePath()) || !MakeFolderOwnerOnly(folder.toStdString())) {
            return false;
        }
    }
    return CreateOwnerOnlyFile(QFile::encodeName(iniPath_).toStdString());
}

} // namespace talvo
