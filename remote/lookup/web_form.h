#pragma once
// Bodies of the service's web forms ("application/x-www-form-urlencoded").

#include <QByteArray>
#include <QString>

namespace talvo {

// "&" + name + "=" + the value's UTF-8 bytes percent-encoded (all but
// letters, digits and "-._~"), so that no value can split the form.
QByteArray FormField(const QByteArray &name, const QString &value);

} // namespace talvo
