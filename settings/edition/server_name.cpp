#include "edition/server_name.h"

#include "edition/edition_names.h"

namespace talvo {

QString FirstLabel(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString WithServiceDomain(const QString &name)
{
    return FirstLabel(name) + u'.' + QString::fromLatin1(kServiceDomain);
}

} // namespace talvo
