/*
 * Builds one name=value pair of a form body, ampersand first.
 */
#include "lookup/web_form.h"

#include <QUrl>

namespace talvo {

QByteArray FormField(const QByteArray &name, const QString &value)
{
    return '&' + name + '=' + QUrl::toPercentEncoding(value);
}

} // namespace talvo
