/*
 * Stores and reads string values in "data.tvd" beside the program, prefixing each key with the
 * explorer's name so that all values fall into that one INI section.
 */
#include "datamodule/ini_cache.h"

#include "edition/edition_names.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace talvo {
namespace {

QString CacheKey(const QString &key)
{
    // A key "quota" becomes the explorer's name, a "/", then "quota", which QSettings writes as
    // "quota" in that section.
    return QString::fromLatin1(ExplorerName) + u'/' + key;
}

} // namespace

IniCache::IniCache(const QString &besideProgramFolder)
    : fileName_(QDir(besideProgramFolder).filePath(QStringLiteral("data.tvd")))
{
}

void IniCache::WriteIniCache(const QString &key, const QString &value) const
{
    // Creates the folder first so that the file can be written in it.
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QSettings cache(fileName_, QSettings::IniFormat);
    cache.setValue(CacheKey(key), value);
    cache.sync();
}

QString IniCache::ReadIniCache(const QString &key) const
{
    // A missing file gives an empty value without opening it through QSettings.
    if (!QFileInfo::exists(fileName_)) {
        return {};
    }
    return QSettings(fileName_, QSettings::IniFormat).value(CacheKey(key)).toString();
}

} // namespace talvo
