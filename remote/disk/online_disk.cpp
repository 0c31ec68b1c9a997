#include "disk/online_disk.h"

#include <QStringList>

namespace talvo {

namespace {

// The components below the online disk, or -1 when the path is not in it.
qsizetype DepthBelowOnlineDisk(QString path)
{
    if (!path.startsWith(u'/'))
        return -1;
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QStringList parts = path.mid(1).split(u'/');
    for (const QString &part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return -1;
    if (parts.size() < 2 || parts[0] != u"votrecompte" || parts[1] != u"_share")
        return -1;
    return parts.size() - 2;
}

} // namespace

bool LiesInOnlineDisk(const QString &path)
{
    return DepthBelowOnlineDisk(path) >= 0;
}

bool LiesBelowOnlineDisk(const QString &path)
{
    return DepthBelowOnlineDisk(path) > 0;
}

} // namespace talvo
