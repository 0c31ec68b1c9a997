/*
 * Converts server names between the stored form and the full address; an empty domain passes every
 * name through unchanged.
 */
#include "edition/server_name.h"

namespace talvo {

QString FirstLabel(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

ServerNaming::ServerNaming() : domain_(QString::fromLatin1(kServiceDomain)) {}

ServerNaming::ServerNaming(QString domain) : domain_(std::move(domain)) {}

QString ServerNaming::Stored(const QString &name) const
{
    return domain_.isEmpty() ? name : FirstLabel(name);
}

QString ServerNaming::Address(const QString &stored) const
{
    // The stored text is cut to its first label again, so a stored "a.b" reads as "a" + "." + the
    // domain.
    return domain_.isEmpty() ? stored : FirstLabel(stored) + u'.' + domain_;
}

QString ServerNaming::WithoutSuffix(const QString &address) const
{
    if (domain_.isEmpty())
        return address;
    QString text = address;
    // Every occurrence is removed, not only a trailing one. With domain "x.y", both "a.x.y" and
    // "a.X.Y" give "a".
    text.remove(u'.' + domain_, Qt::CaseInsensitive);
    return text;
}

} // namespace talvo
