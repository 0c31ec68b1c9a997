#pragma once
// What the targets over outside names check of every local path they are
// given: it lies strictly below the root, one plain component after another.

#include <QDir>
#include <QString>

namespace talvo::fuzz {

inline bool StaysBelow(const QString &root, const QString &path)
{
    const QString prefix = root + u'/';
    if (!path.startsWith(prefix) || QDir::cleanPath(path) != path)
        return false;
    for (const QString &component : path.mid(prefix.size()).split(u'/')) {
        if (component.isEmpty() || component == u"." || component == u".." || component.contains(QChar(u'\0')))
            return false;
    }
    return true;
}

} // namespace talvo::fuzz
