/*
 * Checks names from outside against the one-component rule and joins them below a root. The name
 * is checked before the joined path's entry is looked at.
 */
#include "restore/safe_join.h"

#include "common/file_system.h"

#include <QFile>

namespace talvo {
namespace {

bool IsExistingLink(const QString &path)
{
    return EntryStatus(QFile::encodeName(path).toStdString()).type == TEntryType::Link;
}

} // namespace

bool IsSafeNameComponent(const QString &name)
{
    // The byte limit is measured in the local encoding. For example, a name of 200 two-byte
    // characters is 400 bytes, which is more than 255, so it is refused.
    if (name.isEmpty() || name == u"." || name == u".." ||
        std::size_t(QFile::encodeName(name).size()) > kNameMaxBytes)
        return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

std::optional<QString> JoinBelow(const QString &root, const QString &name)
{
    if (!IsSafeNameComponent(name))
        return std::nullopt;
    QString joined = root.endsWith(u'/') ? root + name : root + u'/' + name;
    // Only the newly joined path is checked here. The list form checks each step, so a link at any
    // level below the root is refused where it is met.
    if (IsExistingLink(joined))
        return std::nullopt;
    return joined;
}

std::optional<QString> JoinBelow(const QString &root, const QStringList &names)
{
    // Starts from the root itself, so an empty list gives the root unchanged, and the first
    // refused component, as in {"a", ".."}, gives nothing.
    std::optional<QString> path = root;
    for (const QString &name : names) {
        path = JoinBelow(*path, name);
        if (!path)
            return std::nullopt;
    }
    return path;
}

} // namespace talvo
